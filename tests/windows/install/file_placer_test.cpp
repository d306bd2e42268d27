// The file placer against Wine's real file system: a file replaced, saved
// and backed up, directories made on the way, and a link swapped in between
// the check and the rename, which must not be written through.
#include "setup/file_placer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/boot_renames.h"
#include "platform/files.h"
#include "platform/path_guard.h"
#include "platform/restart_manager.h"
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

// A file held open without sharing, as a running program may hold it.
class HeldFile {
 public:
  explicit HeldFile(const std::string& path)
      : handle_(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~HeldFile() { Release(); }
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }
  void Release() {
    if (held()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

bool Scheduled(const std::string& pending, const std::string& target) {
  const std::vector<TBootRename> renames = ScheduledBootRenames();
  return std::find(renames.begin(), renames.end(), TBootRename{pending, target, true}) !=
         renames.end();
}

// A file in use and the third answer: the old file stays untouched, the new
// one waits beside it, the system has the rename for its next start, and the
// journal knows of both, for a run put back or kept.
class InUse : public Placer {
 protected:
  void SetUp() override {
    Placer::SetUp();
    target_ = dest_ + "\\sub\\old.txt";
    pending_ = target_ + ".~Setup";
  }
  void TearDown() override { CancelBootRenames(pending_); }
  void PlaceAtRestart() {
    HeldFile held(target_);
    ASSERT_TRUE(held.held());
    view_.in_use_answers = {TInUseAnswer::kRetry, TInUseAnswer::kReplaceAtRestart};
    const bool replaced = placer_.MakeWayFor(LookUpDirectory(dest_), target_, {}, true);
    EXPECT_TRUE(replaced);
    EXPECT_TRUE(placer_.LeftForRestart());
    placer_.MoveIntoPlace(Made("new"), target_, replaced);
    EXPECT_FALSE(placer_.LeftForRestart());
  }
  std::string target_, pending_;
};

TEST_F(InUse, TheNewFileWaitsBesideItForTheNextStart) {
  PlaceAtRestart();
  ASSERT_EQ(view_.events.size(), 2u);
  EXPECT_EQ(view_.events[0], "ask " + InUseQuestion(target_, "Sharing violation"));
  EXPECT_EQ(ReadFileBytes(target_), BytesOf("old"));
  EXPECT_EQ(ReadFileBytes(pending_), BytesOf("new"));
  EXPECT_TRUE(Scheduled(pending_, target_));
  EXPECT_EQ(placer_.ReplacedAtRestart(), std::vector<std::string>{target_});
  journal_.Commit();
  EXPECT_TRUE(fs::exists(pending_));
  EXPECT_TRUE(Scheduled(pending_, target_));
}

TEST_F(InUse, PuttingBackTakesTheNewFileAndItsScheduleAway) {
  PlaceAtRestart();
  EXPECT_EQ(journal_.Undo(), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(pending_));
  EXPECT_FALSE(Scheduled(pending_, target_));
  EXPECT_EQ(ReadFileBytes(target_), BytesOf("old"));
}

// Renames of other files scheduled before stay as they were, in their order.
TEST_F(InUse, OtherScheduledRenamesStay) {
  const std::string other = outside_ + "\\other.txt", gone = outside_ + "\\gone.txt";
  WriteFileBytes(other, BytesOf("o"));
  WriteFileBytes(gone, BytesOf("g"));
  ASSERT_TRUE(ScheduleReplacement(other, outside_ + "\\target.txt").ok());
  ASSERT_TRUE(DeleteWhenWindowsStarts(gone).ok());
  PlaceAtRestart();
  journal_.Undo();
  std::vector<TBootRename> ours;
  for (const TBootRename& r : ScheduledBootRenames())
    if (IsBelow(r.source, outside_)) ours.push_back(r);
  EXPECT_EQ(ours, (std::vector<TBootRename>{{other, outside_ + "\\target.txt", true},
                                            {gone, "", false}}));
  CancelBootRenames(other);
  CancelBootRenames(gone);
}

// A file the run could read and save but not remove (a running program's)
// and then Cancel: it was never changed, so nothing is reported as not put
// back.
TEST_F(InUse, ASavedFileThatStayedIsNotReportedAsNotPutBack) {
  const std::string saved = journal_.WorkFile(".old");
  WriteFileBytes(saved, BytesOf("old"));
  journal_.FileSaved(target_, saved);
  HANDLE shared = CreateFileA(target_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(shared, INVALID_HANDLE_VALUE);
  EXPECT_EQ(journal_.Undo(), std::vector<std::string>{});
  CloseHandle(shared);
  EXPECT_EQ(ReadFileBytes(target_), BytesOf("old"));
}

// A file this test holds: a program that is not the product's is never
// asked to close. Windows names this test as the holder; Wine's Restart
// Manager opens its session but names no program that holds a file.
TEST(RestartManager, OnlyTheProductsOwnProgramIsAskedToClose) {
  TempDir dir;
  const std::string file = CanonicalPath(dir.str()) + "\\held.txt";
  WriteFileBytes(file, BytesOf("held"));
  HeldFile held(file);
  ASSERT_TRUE(held.held());
  const THolderCloseOutcome outcome = CloseOwnProgramHolding(file, "C:\\Nowhere\\Tarnlink.exe");
  std::printf("Restart Manager: %s\n", DescribeHolderClose(outcome, file).c_str());
  EXPECT_TRUE(outcome.result == THolderClose::kOthersHold ||
              outcome.result == THolderClose::kNoneFound ||
              outcome.result == THolderClose::kUnavailable)
      << DescribeHolderClose(outcome, file);
  EXPECT_TRUE(held.held());
  held.Release();
  EXPECT_EQ(ReadFileBytes(file), BytesOf("held"));
}

}  // namespace
