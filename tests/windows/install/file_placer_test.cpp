// The file placer against Wine's real file system: a file replaced, saved
// and backed up, directories made on the way, and a link swapped in between
// the check and the rename, which must not be written through.
#include "setup/file_placer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/path_guard.h"
#include "tests/support/test_support.h"
#include "tests/windows/install/recording_view.h"
#include "tests/windows/support/links.h"

namespace fs = std::filesystem;

namespace {

class Placer : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = CanonicalPath(temp_.str());
    dest_ = root_ + "\\dest";
    outside_ = root_ + "\\outside";
    fs::create_directories(dest_ + "\\sub");
    fs::create_directories(outside_);
    WriteFileBytes(dest_ + "\\sub\\old.txt", BytesOf("old"));
    journal_.WorkDirectory(dest_);
  }
  // A new file made in the work directory, as the run expands one.
  std::string Made(const std::string& text) {
    const std::string made = journal_.WorkFile(".new");
    WriteFileBytes(made, BytesOf(text));
    return made;
  }

  TempDir temp_;
  std::string root_, dest_, outside_;
  TInstallJournal journal_;
  RecordingView view_;
  TFilePlacer placer_{journal_, view_};
};

TEST_F(Placer, AReadOnlyFileIsSavedBackedUpAndReplaced) {
  const std::string target = dest_ + "\\sub\\old.txt";
  const std::string backup = dest_ + "\\Backup\\sub\\old.txt";
  SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
  const bool replaced = placer_.MakeWayFor(LookUpDirectory(dest_), target, backup);
  EXPECT_TRUE(replaced);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(ReadFileBytes(backup), BytesOf("old"));
  EXPECT_TRUE(GetFileAttributesA(backup.c_str()) & FILE_ATTRIBUTE_READONLY);  // kept as it was
  placer_.MoveIntoPlace(Made("new"), target, replaced);
  EXPECT_EQ(ReadFileBytes(target), BytesOf("new"));
}

TEST_F(Placer, AReplacedFileComesBackOnUndo) {
  const std::string target = dest_ + "\\sub\\old.txt";
  const bool replaced = placer_.MakeWayFor(LookUpDirectory(dest_), target);
  placer_.MoveIntoPlace(Made("new"), target, replaced);
  EXPECT_TRUE(journal_.Undo().empty());
  EXPECT_EQ(ReadFileBytes(target), BytesOf("old"));
}

TEST_F(Placer, MissingDirectoriesAreMadeAndGoAgainOnUndo) {
  const std::string target = dest_ + "\\a\\b\\new.txt";
  EXPECT_FALSE(placer_.MakeWayFor(LookUpDirectory(dest_), target));
  placer_.MoveIntoPlace(Made("new"), target, false);
  EXPECT_EQ(ReadFileBytes(target), BytesOf("new"));
  EXPECT_TRUE(journal_.Undo().empty());
  EXPECT_FALSE(fs::exists(dest_ + "\\a"));
}

// The directory checked by MakeWayFor is swapped for a link before the
// file is moved into place: the move walks again from the checked root and
// refuses, so nothing lands outside.
TEST_F(Placer, ALinkSwappedInAfterTheCheckIsNotWrittenThrough) {
  const std::string target = dest_ + "\\sub\\new.txt";
  EXPECT_FALSE(placer_.MakeWayFor(LookUpDirectory(dest_), target));
  fs::rename(dest_ + "\\sub", dest_ + "\\sub-moved");
  const ScopedLink swapped(dest_ + "\\sub", "..\\outside", true);
  const std::string made = Made("new");
  EXPECT_THROW(placer_.MoveIntoPlace(made, target, false), ESetupCancelled);
  ASSERT_FALSE(view_.events.empty());
  EXPECT_NE(view_.events.back().find("reached through the link"), std::string::npos)
      << view_.events.back();
  EXPECT_FALSE(fs::exists(outside_ + "\\new.txt"));
  EXPECT_TRUE(fs::exists(made));
}

}  // namespace
