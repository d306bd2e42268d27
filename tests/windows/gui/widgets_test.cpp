// The smaller pieces: the directory label's shortening, the gauge, label
// sizing, alignment of panels, directory creation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "controls/dir_label.h"
#include "controls/gauge.h"
#include "platform/ext_ctrls.h"
#include "platform/file_ctrls.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/gui_errors.h"
#include "platform/std_ctrls.h"
#include "tests/windows/gui/gui_test_support.h"

namespace {

// max_length is the longest result, in characters, that the test accepts as fitting.
struct MinimizeCase {
  const char* path;
  size_t max_length;
  const char* shown;
};

class MinimizePathTest : public ::testing::TestWithParam<MinimizeCase> {};

TEST_P(MinimizePathTest, DropsLeadingDirectoriesUntilItFits) {
  const MinimizeCase& c = GetParam();
  // The caller's predicate decides what fits, so counting characters here takes the place of
  // measuring in a font, and the results do not depend on the machine.
  EXPECT_EQ(MinimizePath(c.path, [&](const std::string& s) { return s.size() <= c.max_length; }),
            c.shown);
}

// For C:\a\bb\ccc\name, 16 characters long, a limit of 15 is met exactly by C:\...\ccc\name, and
// 11 exactly by C:\...\name. With a limit of 3 even the drive goes, but the last name stays whole,
// although the result is still too long.
INSTANTIATE_TEST_SUITE_P(
    Paths, MinimizePathTest,
    ::testing::Values(MinimizeCase{"C:\\Program Files\\Tarnlink", 40,
                                   "C:\\Program Files\\Tarnlink"},
                      MinimizeCase{"C:\\Program Files\\Tarnlink", 20, "C:\\...\\Tarnlink"},
                      MinimizeCase{"C:\\a\\bb\\ccc\\name", 15, "C:\\...\\ccc\\name"},
                      MinimizeCase{"C:\\a\\bb\\ccc\\name", 11, "C:\\...\\name"},
                      MinimizeCase{"C:\\a\\bb\\ccc\\name", 3, "...\\name"},
                      // A share's server and share are directories like any other.
                      MinimizeCase{"\\\\srv\\share\\a\\b", 12, "\\...\\a\\b"},
                      MinimizeCase{"C:a\\bb\\ccc\\d", 11, "C:\\...\\d"}));

// A control whose window is made again, as a faulty subclass would.
class TRecreatedLabel : public TLabel {
 public:
  using TLabel::TLabel;
  void CreateAgain() { CreateHandle("STATIC", SS_LEFT, 0); }
};

TEST(WinControl, RefusesASecondWindowForOneObject) {
  TApplication app;
  gui_test::TestForm form(100, 40);
  TRecreatedLabel label(&form);
  // Taken before the second attempt, to compare with afterwards.
  const HWND first = label.Handle();
  try {
    label.CreateAgain();
    // FAIL leaves the test at once, so the checks below run only after a refusal.
    FAIL() << "a second window was made";
  } catch (const EWindowError& e) {
    EXPECT_STREQ(e.what(), "A control's window was created twice");
  }
  // The refusal must leave both directions intact: the object keeps its first window, and that
  // window still leads back to the object.
  EXPECT_EQ(label.Handle(), first);
  EXPECT_EQ(TWinControl::FromHandle(first), &label);
}

TEST(DirLabel, HoldsTheFullPathAndShowsItShortened) {
  TApplication app;
  gui_test::TestForm form(300, 100);
  TDirLabel label(&form);
  label.SetBounds(0, 0, 60, 13);
  // This path is far too long for 60 pixels, so only the drawn text can be shortened; the label
  // must neither grow nor lose the full path.
  label.SetDirName("C:\\Program Files\\A Rather Long Directory\\Tarnlink");
  EXPECT_EQ(label.DirName(), "C:\\Program Files\\A Rather Long Directory\\Tarnlink");
  EXPECT_EQ(label.Text(), label.DirName());  // what other programs read
  EXPECT_EQ(label.Width(), 60);
}

TEST(Gauge, KeepsItsProgressWithinRangeAndPaintsABlackBarOnWhite) {
  TApplication app;
  gui_test::TestForm form(200, 40);
  TGauge gauge(&form);
  gauge.SetBounds(0, 0, 100, 17);
  EXPECT_EQ(gauge.Progress(), 0);
  // Values beyond either end are clamped rather than refused: 150 becomes 100 and -5 becomes 0.
  gauge.SetProgress(150);
  EXPECT_EQ(gauge.Progress(), 100);
  gauge.SetProgress(-5);
  EXPECT_EQ(gauge.Progress(), 0);
  gauge.SetProgress(50);
  // Painting into a memory surface of the gauge's own size lets the pixels be read without the
  // form being shown.
  TMemoryDC surface(nullptr, 100, 17);
  gauge.PaintTo(surface.dc());
  // At 50 of 100 the bar ends near x = 50, so x = 2 lies in it and x = 97 beyond it. Both points
  // keep off the outermost pixels.
  EXPECT_EQ(GetPixel(surface.dc(), 2, 2), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(surface.dc(), 97, 2), RGB(255, 255, 255));
}

TEST(Label, SizesItselfToItsTextUnlessItWraps) {
  TApplication app;
  gui_test::TestForm form(400, 200);
  TLabel free(&form);
  // Starts with no size, so that any width and height found below come from the text.
  free.SetBounds(16, 144, 0, 0);
  free.SetCaption("Click Next to continue");
  EXPECT_GT(free.Width(), 40);
  EXPECT_GT(free.Height(), 5);
  EXPECT_EQ(free.Text(), "Click Next to continue");
  TLabel wrapped(&form);
  wrapped.SetBounds(16, 16, 100, 33);
  // Turned off before the caption is set, so that the label keeps its width of 100 instead of
  // taking the text's.
  wrapped.SetAutoSize(false);
  wrapped.SetWordWrap(true);
  wrapped.SetCaption("Two short lines");
  EXPECT_EQ(wrapped.Width(), 100);
  EXPECT_EQ(wrapped.Height(), 33);
  // A text that needs more lines than the place holds grows the label's
  // height, never its width: a label never clips its text.
  wrapped.SetCaption("A text long enough to need more than one line at this width");
  EXPECT_EQ(wrapped.Width(), 100);
  EXPECT_GT(wrapped.Height(), 33);
}

TEST(Panels, AlignBottomThenLeftThenClient) {
  TApplication app;
  gui_test::TestForm form(471, 330);
  TPanel buttons(&form);
  // Only the 41 matters: a control aligned to the bottom keeps its height and takes its width from
  // the form, just as the left panel below keeps its 137 and gets its height.
  buttons.SetBounds(0, 0, 10, 41);
  buttons.SetAlign(TAlign::alBottom);
  TBevel line(&form);
  line.SetBounds(0, 0, 10, 2);
  line.SetAlign(TAlign::alBottom);
  TPanel left(&form);
  left.SetBounds(0, 0, 137, 10);
  left.SetAlign(TAlign::alLeft);
  TPanel page(&form);
  page.SetAlign(TAlign::alClient);
  // Each control takes its share of what the earlier ones left: 330 - 41 = 289, then 289 - 2 = 287
  // for the line's top and the height of both panels above it; the page gets 471 - 137 = 334 in
  // width.
  EXPECT_EQ(buttons.Top(), 289);
  EXPECT_EQ(buttons.Width(), 471);
  EXPECT_EQ(line.Top(), 287);
  EXPECT_EQ(left.Height(), 287);
  EXPECT_EQ(page.Left(), 137);
  EXPECT_EQ(page.Width(), 334);
  EXPECT_EQ(page.Height(), 287);
  // A hidden page takes no part; shown again it fills the same place.
  page.Hide();
  page.Show();
  EXPECT_EQ(page.Width(), 334);
}

TEST(ForceDirectories, CreatesEveryMissingLevel) {
  gui_test::TempTree tree;
  const std::string deep = tree.Path() + "\\a\\b\\c";
  // The trailing backslash must not count as one more, nameless level.
  EXPECT_TRUE(ForceDirectories(deep + "\\"));
  EXPECT_TRUE(DirectoryExists(tree.Path() + "\\a\\b"));
  EXPECT_TRUE(DirectoryExists(deep));
  EXPECT_TRUE(ForceDirectories(deep));  // existing: nothing to do
  // EXPECT_THROW checks only the type and swallows the exception, so the inner catch compares the
  // message first and throws it on.
  EXPECT_THROW(
      {
        try {
          ForceDirectories("");
        } catch (const ECannotCreateDir& e) {
          EXPECT_STREQ(e.what(), "Unable to create directory");
          throw;
        }
      },
      ECannotCreateDir);
}

}  // namespace

namespace {

TEST(DirectoryListBox, ChangesOnlyForAnotherDirectoryAndRaisesItsChangeEvent) {
  TApplication app;
  gui_test::TempTree tree;
  tree.Make("Sub\\Deeper");
  gui_test::TestForm form(200, 200);
  TDirectoryListBox list(&form);
  char current[MAX_PATH];
  // A new list starts in the process's current directory, whatever that is when the test runs.
  GetCurrentDirectoryA(MAX_PATH, current);
  EXPECT_TRUE(SameFileName(list.Directory(), NormalizeDirectory(current)));
  int changes = 0;
  // Hooked up after construction, so that only the changes made below are counted.
  list.OnChange = [&] { ++changes; };

  list.SetDirectory(tree.Path() + "\\Sub\\");
  EXPECT_EQ(list.Directory(), tree.Path() + "\\Sub");  // no trailing backslash
  EXPECT_EQ(changes, 1);
  // The same directory, spelt otherwise, and an empty path change nothing.
  std::string upper = tree.Path() + "\\SUB";
  list.SetDirectory(upper);
  list.SetDirectory("");
  EXPECT_EQ(changes, 1);
  // The path level by level, then the subdirectories.
  ASSERT_GE(list.Count(), 2);
  // Deeper is the only directory in Sub and subdirectories follow the path's levels, so it is the
  // last entry; opening it moves the list into it.
  EXPECT_EQ(list.EntryText(list.Count() - 1), "Deeper");
  list.OpenEntry(list.Count() - 1);
  EXPECT_EQ(list.Directory(), tree.Path() + "\\Sub\\Deeper");
  EXPECT_EQ(changes, 2);
  // A drive root keeps its backslash; the same drive changes nothing.
  list.SetDirectory("C:\\");
  EXPECT_EQ(list.Directory(), "C:\\");
  EXPECT_EQ(list.Drive(), 'c');
  list.SetDrive('C');
  EXPECT_EQ(changes, 3);
}

TEST(DriveComboBox, ListsTheDrivesAndReportsChangesInLowerCase) {
  TApplication app;
  gui_test::TestForm form(200, 200);
  TDriveComboBox box(&form);
  const auto& drives = box.Drives();
  ASSERT_FALSE(drives.empty());
  EXPECT_NE(std::find(drives.begin(), drives.end(), 'c'), drives.end());
  int changes = 0;
  box.OnChange = [&] { ++changes; };
  const char other = box.Drive() == 'c' ? drives.back() : 'c';
  // Given in upper case, to show that the box stores and reports the letter in lower case.
  box.SetDrive(static_cast<char>(std::toupper(other)));
  EXPECT_EQ(box.Drive(), other);
  EXPECT_EQ(changes, 1);
  box.SetDrive(other);
  // Choosing the drive already selected raises no second event.
  EXPECT_EQ(changes, 1);
}

}  // namespace

namespace {

std::wstring WideWindowText(HWND w) {
  // The length leaves out the terminating NUL, so one more place is needed: for "abc" the buffer
  // has 4. GetWindowTextW returns the characters copied without the NUL, and resize cuts the
  // string to that; a failed call returns 0 and gives an empty string.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(w)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(w, text.data(), static_cast<int>(text.size()))));
  return text;
}

TEST(Memo, ShowsEveryLineWhateverItsEndAndBeyondTheEditsDefaultLimit) {
  TApplication app;
  gui_test::TestForm form(300, 200);
  TMemo memo(&form);
  memo.SetReadOnly(true);
  memo.SetWideText(L"Gr\u00fc\u00dfe\nzwei\r\ndrei\n");
  // A lone \n becomes \r\n, which the edit control needs to break a line, while an existing \r\n
  // is not doubled.
  EXPECT_EQ(WideWindowText(memo.Handle()), L"Gr\u00fc\u00dfe\r\nzwei\r\ndrei\r\n");
  // Three lines of text and the empty one after the last line end.
  EXPECT_EQ(SendMessageW(memo.Handle(), EM_GETLINECOUNT, 0, 0), 4);
  EXPECT_TRUE(GetWindowLongPtrW(memo.Handle(), GWL_STYLE) & ES_READONLY);
  // Longer than 32767, an edit control's usual default limit, and without line ends, so that no
  // conversion changes the length compared.
  const std::wstring long_text(40000, L'x');
  memo.SetWideText(long_text);
  EXPECT_EQ(WideWindowText(memo.Handle()).size(), long_text.size());
}

TEST(RadioButton, ChoosingOneClearsTheOtherAndTellsBoth) {
  TApplication app;
  gui_test::TestForm form(200, 80);
  TRadioButton first(&form, true), second(&form, false);
  first.SetBounds(8, 8, 150, 17);
  second.SetBounds(8, 32, 150, 17);
  // The system clears the others of the group only among visible buttons.
  form.Show();
  int told = 0;
  // Both buttons share one counter, so it shows how often either was told, not which.
  first.OnClick = second.OnClick = [&] { ++told; };
  second.SetChecked(true);
  EXPECT_EQ(told, 1);
  // Goes through the button's own click handling, where the system checks this button and clears
  // the other; SetChecked above was a call from the program.
  SendMessageA(first.Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(first.Checked());
  EXPECT_FALSE(second.Checked());
  // A lower bound: one call came from SetChecked and at least one more must come from the click.
  EXPECT_GE(told, 2);
}

}  // namespace
