// The setup's windows in every language, with the fonts they are drawn in:
// no text shows less than all of itself (a label wider or taller than its
// place, a caption wider than its button, box or frame), no two texts lie
// over each other, and each stays inside its parent; the wizard speaks the
// language chosen.
#include <algorithm>

#include "controls/browse_form.h"
#include "controls/dir_label.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/wide_text.h"
#include "tests/windows/gui/wizard_fixture.h"
#include "texts/texts.h"

namespace {

using texts::Language;
using texts::TextId;

// The room a control's text takes in its font, as the control draws it.
SIZE RoomOf(const TWinControl& c, UINT flags, int width) {
  TWindowDC screen(nullptr);
  TSavedDC saved(screen.dc());
  SelectObject(screen.dc(), FontHandle(c.Font()));
  // DT_CALCRECT only measures. With DT_WORDBREAK the width given is the limit at which lines
  // break, and the height grows; with DT_SINGLELINE the right edge becomes the text's own width,
  // so callers pass 0.
  RECT r{0, 0, width, 0};
  DrawTextIn(screen.dc(), c.Text(), r, flags | DT_CALCRECT | DT_EXPANDTABS);
  return SIZE{r.right, r.bottom};
}

bool IsText(const TControl* c) {
  return dynamic_cast<const TLabel*>(c) || dynamic_cast<const TButton*>(c) ||
         dynamic_cast<const TCheckBox*>(c) || dynamic_cast<const TGroupBox*>(c) ||
         dynamic_cast<const TEdit*>(c);
}

// What does not fit below `parent`, one line each.
void CollectMisfits(const TWinControl& parent, std::vector<std::string>& out) {
  std::vector<const TWinControl*> texts_here;
  for (const TControl* child : parent.Controls()) {
    const auto* c = dynamic_cast<const TWinControl*>(child);
    if (!c) continue;
    // Goes down first, before the tests below can skip this control: a panel is no text itself,
    // but may hold some. Visibility is not asked for, so hidden controls are measured too.
    CollectMisfits(*c, out);
    if (!IsText(c) || c->Text().empty()) continue;
    // Noted before path labels are skipped, so that these still count when overlaps are looked
    // for.
    texts_here.push_back(c);
    const std::string name = "\"" + c->Text() + "\"";
    // A path label shortens its path to fit, on purpose.
    if (dynamic_cast<const TDirLabel*>(c)) continue;
    // Stays zero for an edit field, whose contents may be longer than its window; the field is
    // still checked for its place and for overlaps.
    SIZE need{};
    // The pixels added are the room beside the text: a button whose caption measures 70 needs 76.
    // A label is measured at its present width, so a long text shows as too much height, and a
    // single word too long for a line as too much width. A group box's caption is checked for
    // width alone.
    if (dynamic_cast<const TLabel*>(c))
      need = RoomOf(*c, DT_WORDBREAK, c->Width());
    else if (dynamic_cast<const TButton*>(c))
      need = RoomOf(*c, DT_SINGLELINE, 0), need.cx += 6;
    else if (dynamic_cast<const TCheckBox*>(c))
      need = RoomOf(*c, DT_SINGLELINE, 0), need.cx += 16;
    else if (dynamic_cast<const TGroupBox*>(c))
      need = RoomOf(*c, DT_SINGLELINE, 0), need.cx += 8, need.cy = 0;
    if (need.cx > c->Width() || need.cy > c->Height())
      out.push_back(name + " needs " + std::to_string(need.cx) + "x" + std::to_string(need.cy) +
                    ", has " + std::to_string(c->Width()) + "x" + std::to_string(c->Height()));
    // A child's position counts from its parent's client area, so that is the limit. Touching the
    // edge is allowed: left 10 and width 90 fit a client width of 100.
    RECT client{};
    GetClientRect(parent.Handle(), &client);
    if (c->Left() < 0 || c->Top() < 0 || c->Left() + c->Width() > client.right ||
        c->Top() + c->Height() > client.bottom)
      out.push_back(name + " reaches outside its parent");
  }
  // Only texts with the same parent are compared, since only their positions share an origin;
  // starting at i + 1 takes each pair once.
  for (size_t i = 0; i < texts_here.size(); ++i)
    for (size_t j = i + 1; j < texts_here.size(); ++j) {
      RECT common;
      // Edges that merely touch do not intersect: a text ending at x = 50 and one starting there
      // pass.
      if (IntersectRect(&common, &texts_here[i]->BoundsRect(), &texts_here[j]->BoundsRect()))
        out.push_back("\"" + texts_here[i]->Text() + "\" lies over \"" + texts_here[j]->Text() +
                      "\"");
    }
}

// Empty when everything fits, so that a test compares with "" and a failure prints the whole list,
// one misfit to a line.
std::string Misfits(const TWinControl& top) {
  std::vector<std::string> found;
  CollectMisfits(top, found);
  std::string text;
  for (const std::string& f : found) text += "\n  " + f;
  return text;
}

constexpr Language kLanguages[] = {Language::english, Language::german, Language::french,
                                   Language::spanish, Language::japanese};

// GoogleTest appends this to the test's name, so each must be unique and made of letters, digits
// and underscores only.
std::string NameOf(const ::testing::TestParamInfo<Language>& info) {
  return std::string(texts::LanguageCode(info.param));
}

class WizardInLanguage : public WizardTest, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    // Set before the base class's SetUp, so that whatever it builds finds the language already
    // chosen.
    texts::SetLanguage(GetParam());
    WizardTest::SetUp();
  }
  void TearDown() override {
    WizardTest::TearDown();
    // The language is not part of the fixture and would otherwise carry over into the tests that
    // follow.
    texts::SetLanguage(Language::english);
  }
};

TEST_P(WizardInLanguage, EveryTextFitsTheWizard) {
  TfrmSetup& w = Wizard();
  EXPECT_EQ(Misfits(w), "");
  // Next becomes Finish on the last page, in the same place.
  w.btnNext.SetCaption(texts::Text(TextId::Finish));
  EXPECT_EQ(Misfits(w), "");
  EXPECT_EQ(w.btnNext.Left() + w.btnNext.Width() + 8, w.btnCancel.Left());
}

TEST_P(WizardInLanguage, EveryTextFitsTheProgressWindow) {
  for (TextId status :
       {TextId::CopyingFiles, TextId::CreatingRegistryEntries, TextId::PuttingBack}) {
    frmCopy->lblCopyStatus.SetCaption(texts::Text(status));
    EXPECT_EQ(Misfits(*frmCopy), "") << texts::Text(status);
  }
}

TEST_P(WizardInLanguage, EveryTextFitsTheBrowseDialog) {
  TfrmBrowse form;
  form.lblText.SetCaption(texts::Text(TextId::SelectDestination));
  EXPECT_EQ(Misfits(form), "");
}

TEST_P(WizardInLanguage, EveryTextFitsTheQuestions) {
  // Filled inside the test for each run, because the texts depend on the language SetUp has just
  // chosen; a static table would keep those of the first.
  const struct {
    std::string text;
    std::vector<TMsgDlgBtn> buttons;
  } dialogs[] = {
      {texts::Text(TextId::CancelSetupQuestion), {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}},
      {texts::Text(TextId::BackupQuestion), {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}},
      {texts::Format(TextId::CreateDirectoryQuestion, {"C:\\Program Files\\Tarnlink"}),
       {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}},
      {texts::Format(TextId::UnableToAccess, {"a:\\"}),
       {TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbRetry}},
  };
  for (const auto& d : dialogs) {
    // The form is built and measured but never run modally, so no scripted answer is needed.
    TMessageForm form(d.text, TMsgDlgType::mtConfirmation, d.buttons, d.buttons[0],
                      d.buttons.back());
    EXPECT_EQ(Misfits(form), "") << d.text;
  }
}

// The expected captions come from the same text tables, so this checks that the windows follow the
// chosen language, not that the translations are right.
TEST_P(WizardInLanguage, PagesSpeakTheLanguage) {
  TfrmSetup& w = Wizard();
  EXPECT_EQ(w.btnNext.Caption(), texts::Text(TextId::Next));
  EXPECT_EQ(w.btnCancel.Caption(), texts::Text(TextId::Cancel));
  EXPECT_EQ(w.lblWelcome.Caption(), texts::Format(TextId::Welcome, {"Tarnlink"}));
  EXPECT_EQ(w.grpPathname.Caption(), texts::Text(TextId::DestinationGroup));
  EXPECT_EQ(w.chkRunProgram.Caption(), texts::Format(TextId::RunProgram, {"Tarnlink"}));
  EXPECT_EQ(frmMain->Caption(), texts::Format(TextId::MainCaption, {"Tarnlink"}));
  EXPECT_EQ(frmCopy->btnCancel.Caption(), texts::Text(TextId::Cancel));
}

INSTANTIATE_TEST_SUITE_P(Languages, WizardInLanguage, ::testing::ValuesIn(kLanguages), NameOf);

}  // namespace
