/*
 * Carries out the steps of a test that drives another program's windows. RunStep finds a step's
 * first word in the command tables, checks the number of words and calls the handler with the
 * session and all the words. The handlers share that Session: the chosen window, its caption and
 * the time limit. A "window" step must come before the steps that use the current window.
 * Expectations are mostly polled through WaitUntil, as the driven program works at its own pace. A
 * misused step throws UsageError and an unmet one StepFailed, a difference that "fails" relies on.
 */
#include "tests/e2e/robot/commands.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "tests/e2e/robot/system_commands.h"
#include "tests/e2e/robot/text.h"
#include "tests/e2e/robot/windows.h"

namespace robot {
namespace {

using Words = std::vector<std::string>;
// The pause between two tries of a condition in WaitUntil.
constexpr DWORD kPollMs = 20;

std::string Seconds(const Session& s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", s.timeout_ms / 1000.0);
  return buf;
}

// Without a chosen window the script itself is wrong, hence UsageError. A window that has closed
// since is a failed step, which "fails" can expect.
HWND CurrentWindow(const Session& s) {
  if (!s.window) throw UsageError("no window chosen yet: use \"window CAPTION\" first");
  if (!IsWindow(s.window)) throw StepFailed("window " + Quoted(s.window_caption) + " is gone");
  return s.window;
}

// A control selector is "id=N", "Class#N" (the N-th control of that class, from 1,
// hidden ones counted) or the control's exact text. Among several controls
// with the text, a visible one wins.
HWND FindControl(HWND top, const std::string& selector) {
  auto controls = Descendants(top);
  if (selector.rfind("id=", 0) == 0) {
    int id = std::atoi(selector.c_str() + 3);
    for (HWND h : controls)
      if (GetDlgCtrlID(h) == id) return h;
    return nullptr;
  }
  // Read as Class#N only with a class before the last '#', nothing but digits after it and no
  // space anywhere. "Edit#2" is the second edit, while "Item #2" is looked up as a control's text.
  size_t hash = selector.rfind('#');
  if (hash != std::string::npos && hash > 0 && hash + 1 < selector.size() &&
      selector.find(' ') == std::string::npos &&
      selector.find_first_not_of("0123456789", hash + 1) == std::string::npos) {
    std::string cls = selector.substr(0, hash);
    int wanted = std::atoi(selector.c_str() + hash + 1);
    // The class is tested first, so the count drops only at controls of that class. For "Edit#2"
    // it is 1 after the first edit and 0 at the second, which is returned.
    for (HWND h : controls)
      if (HasClass(h, cls) && --wanted == 0) return h;
    return nullptr;
  }
  HWND hidden_match = nullptr;
  for (HWND h : controls) {
    if (TextOf(h) != selector) continue;
    if (IsWindowVisible(h)) return h;
    // Only the first hidden match is kept, and it is returned only after the whole list has shown
    // no visible one.
    if (!hidden_match) hidden_match = h;
  }
  return hidden_match;
}

// The controls are listed anew at each try, so one that is created during the wait is found. The
// window is checked once, before the wait begins.
HWND WaitControl(Session& s, const std::string& selector) {
  HWND top = CurrentWindow(s);
  HWND found = nullptr;
  if (!WaitUntil(s, [&] { return (found = FindControl(top, selector)) != nullptr; }))
    throw StepFailed("no control " + Quoted(selector) + " in window " + Quoted(s.window_caption) +
                     " after " + Seconds(s) + "; it holds:\n" + DescribeTree(top));
  return found;
}

bool IsButton(HWND h) {
  return HasClass(h, "Button");
}

int CheckState(HWND h) {
  DWORD_PTR state;
  Query(h, BM_GETCHECK, 0, 0, state);
  return int(state);
}

// Presses a button the way a click does, but posted, so that a modal dialog
// the click opens does not block the robot.
void Press(Session& s, const std::string& selector) {
  HWND h = WaitControl(s, selector);
  // A control often exists before it can be used, so this is a second wait, with the full time
  // limit of its own.
  if (!WaitUntil(s, [&] { return IsWindowVisible(h) && IsWindowEnabled(h); }))
    throw StepFailed("control " + Quoted(selector) + " cannot be pressed: " + DescribeWindow(h));
  // A real button turns BM_CLICK into the notification itself. For another class the parent gets
  // that notification directly: the control's id in the low word, BN_CLICKED in the high word and
  // the control's handle in lParam.
  if (IsButton(h))
    PostMessageW(h, BM_CLICK, 0, 0);
  else
    PostMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), BN_CLICKED),
                 reinterpret_cast<LPARAM>(h));
}

// A state word; "not-" before one asks for the opposite.
bool HasState(HWND h, const std::string& state) {
  // The rest of the word goes through the same tests, so an unknown state is still reported after
  // "not-". The opposite can be wider than a named state: "not-checked" also holds for a box in
  // the indeterminate state, "unchecked" does not.
  if (state.rfind("not-", 0) == 0) return !HasState(h, state.substr(4));
  LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
  LONG_PTR ex_style = GetWindowLongPtrW(h, GWL_EXSTYLE);
  // Also false for a control whose own style is visible while a parent window is hidden.
  if (state == "visible") return IsWindowVisible(h);
  if (state == "hidden") return !IsWindowVisible(h);
  if (state == "enabled") return IsWindowEnabled(h);
  if (state == "disabled") return !IsWindowEnabled(h);
  if (state == "checked") return CheckState(h) == BST_CHECKED;
  if (state == "unchecked") return CheckState(h) == BST_UNCHECKED;
  // The button type is a number in the low style bits, not a flag, so it is masked out and
  // compared as a whole.
  if (state == "default") return IsButton(h) && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  if (state == "maximized") return IsZoomed(h);
  if (state == "topmost") return (ex_style & WS_EX_TOPMOST) != 0;
  if (state == "sysmenu") return (style & WS_SYSMENU) != 0;
  if (state == "minimizebox") return (style & WS_MINIMIZEBOX) != 0;
  if (state == "maximizebox") return (style & WS_MAXIMIZEBOX) != 0;
  if (state == "sizable") return (style & WS_THICKFRAME) != 0;
  if (state == "readonly") return (style & ES_READONLY) != 0;
  if (state == "focused") {
    // Keyboard focus is kept per thread; GetFocus would answer only for the robot's own, so the
    // thread that owns the window is asked.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(h, nullptr), &info) && info.hwndFocus == h;
  }
  if (state == "password") {
    DWORD_PTR shown_as;
    Query(h, EM_GETPASSWORDCHAR, 0, 0, shown_as);
    return shown_as == '*';
  }
  throw UsageError(
      "unknown state " + Quoted(state) +
      " (visible hidden enabled disabled checked unchecked default maximized topmost sysmenu "
      "minimizebox maximizebox sizable readonly focused password, "
      "each also with not- before it)");
}

// The states are waited for one after another, each with a full time limit, so three states can
// take up to three times the limit. The first one that is not reached ends the step.
void ExpectStates(Session& s, HWND h, const Words& states, const std::string& what) {
  for (const auto& state : states)
    if (!WaitUntil(s, [&] { return HasState(h, state); }))
      throw StepFailed(what + " is not " + state + " after " + Seconds(s) + ": " +
                       DescribeWindow(h));
}

HWND WaitTopLevel(Session& s, const std::string& caption, const std::string& cls) {
  HWND found = nullptr;
  // The window is searched for again at each try. Only a failure lists the visible windows, which
  // shows a caption that differs slightly from the one expected.
  if (!WaitUntil(s, [&] { return (found = FindVisibleTopLevel(caption, cls)) != nullptr; })) {
    std::string seen;
    for (HWND h : TopLevelWindows())
      if (IsWindowVisible(h)) seen += "  " + DescribeWindow(h) + "\n";
    throw StepFailed("no visible window " + Quoted(caption) +
                     (cls.empty() ? "" : " of class " + cls) + " after " + Seconds(s) +
                     "; visible windows:\n" + seen);
  }
  return found;
}

// The message of a dialog: the texts of its controls that are not buttons.
std::vector<std::string> DialogTexts(HWND dialog) {
  std::vector<std::string> texts;
  for (HWND h : Descendants(dialog))
    if (!IsButton(h) && IsWindowVisible(h)) {
      std::string t = TextOf(h);
      if (!t.empty()) texts.push_back(t);
    }
  return texts;
}

// WaitTopLevel throws before anything is assigned, so a failed step leaves the former window
// chosen. The caption is stored because later messages name the window even when it is gone.
void Window(Session& s, const Words& w) {
  s.window = WaitTopLevel(s, w[1], w.size() > 2 ? w[2] : "");
  s.window_caption = w[1];
}

// Only visible windows are searched, so a hidden one counts as gone, and a window that never
// appeared passes at once.
void WaitGone(Session& s, const Words& w) {
  std::string cls = w.size() > 2 ? w[2] : "";
  if (!WaitUntil(s, [&] { return FindVisibleTopLevel(w[1], cls) == nullptr; }))
    throw StepFailed("window " + Quoted(w[1]) + " is still there after " + Seconds(s));
}

// Passes at once when the process never started; a step before it has to show that it did.
void WaitExit(Session& s, const Words& w) {
  if (!WaitUntil(s, [&] { return !ProcessRunning(w[1]); }))
    throw StepFailed("process " + w[1] + " still runs after " + Seconds(s));
}

void List(Session& s, const Words& w) {
  if (w.size() > 1) {
    std::fputs(DescribeTree(WaitTopLevel(s, w[1], "")).c_str(), stdout);
    return;
  }
  for (HWND h : TopLevelWindows())
    if (IsWindowVisible(h)) std::printf("%s\n", DescribeWindow(h).c_str());
}

void Click(Session& s, const Words& w) {
  Press(s, w[1]);
}

// Posted, so the step ends before the window has closed, and the program may still ask something
// first. A "wait-gone" step waits for the result.
void Close(Session& s, const Words&) {
  PostMessageW(CurrentWindow(s), WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Moves the current window's top left corner to a screen point, so that a
// screenshot shows what lies beneath it.
void Move(Session& s, const Words& w) {
  const size_t comma = w[1].find(',');
  if (comma == std::string::npos) throw UsageError("move wants X,Y, not " + w[1]);
  // atoi stops at the comma, so "100,-20" gives x 100 and y -20.
  const int x = std::atoi(w[1].c_str()), y = std::atoi(w[1].c_str() + comma + 1);
  // The flags make Windows ignore the zero size and the null window order, and keep the move from
  // activating the window.
  SetWindowPos(CurrentWindow(s), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Posts a key press to the control that has the keyboard focus in the
// current window's thread, as typing it would.
void Key(Session& s, const Words& w) {
  static const std::map<std::string, UINT> keys = {
      {"enter", VK_RETURN}, {"escape", VK_ESCAPE}, {"tab", VK_TAB}, {"space", VK_SPACE}};
  auto key = keys.find(w[1]);
  if (key == keys.end()) throw UsageError("unknown key " + w[1] + " (enter escape tab space)");
  HWND top = CurrentWindow(s);
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info);
  // Without a focused control the window itself gets the key. The same happens when the query
  // fails, since info was zeroed.
  HWND target = info.hwndFocus ? info.hwndFocus : top;
  UINT scan = MapVirtualKeyW(key->second, MAPVK_VK_TO_VSC);
  // lParam is laid out as for a real key: repeat count 1 in the low word, the scan code from bit
  // 16. The release also sets bits 30 and 31, for a key that was down and is going up. Enter, scan
  // code 0x1C, gives 0x001C0001 and then 0xC01C0001.
  PostMessageW(target, WM_KEYDOWN, key->second, 1 | (scan << 16));
  PostMessageW(target, WM_KEYUP, key->second, 1 | (scan << 16) | (3u << 30));
}

// Answers a dialog: waits for the window, checks its question when one is
// given, presses the button (or the key "enter" or "escape") and waits until
// that very window is gone, so that a dialog asked again is not taken for it.
void Answer(Session& s, const std::string& caption, const std::string& how,
            const std::string* question) {
  // Key and Press act on the session's current window. A copy makes the dialog that window for
  // them, while the caller's own choice stays as it was.
  Session dialog = s;
  dialog.window = WaitTopLevel(s, caption, "");
  dialog.window_caption = caption;
  if (question) {
    auto texts = DialogTexts(dialog.window);
    bool found = false;
    // One text of the dialog must equal the question exactly; others, such as a further label, do
    // not matter.
    for (const auto& t : texts) found = found || t == *question;
    if (!found) {
      std::string seen;
      for (const auto& t : texts) seen += "  " + Quoted(t) + "\n";
      throw StepFailed("the question is not " + Quoted(*question) + "; the dialog says:\n" + seen +
                       DescribeTree(dialog.window));
    }
  }
  if (how == "enter" || how == "escape")
    Key(dialog, {"key", how});
  else
    Press(dialog, how);
  HWND asked = dialog.window;
  // A dialog may be hidden rather than destroyed when it is answered, so either counts as closed.
  if (!WaitUntil(s, [&] { return !IsWindow(asked) || !IsWindowVisible(asked); }))
    throw StepFailed("the dialog " + Quoted(caption) + " is still open after " + Seconds(s));
}

void AnswerDialog(Session& s, const Words& w) {
  Answer(s, w[1], w[2], w.size() > 3 ? &w[3] : nullptr);
}

void Confirm(Session& s, const Words& w) {
  const std::string& answer = w[1];
  if (answer != "yes" && answer != "no" && answer != "enter" && answer != "escape")
    throw UsageError("answer yes, no, enter or escape, not " + answer);
  // FindControl compares exact texts, so the ampersand that marks the access key belongs to the
  // button's name. "yes" becomes "&Yes", while "enter" and "escape" pass unchanged to the key
  // branch of Answer.
  const std::string how = answer == "yes" ? "&Yes" : answer == "no" ? "&No" : answer;
  Answer(s, "Confirm", how, w.size() > 2 ? &w[2] : nullptr);
}

void Type(Session& s, const Words& w) {
  HWND h = WaitControl(s, w[1]);
  std::wstring text = Widen(w[2]);
  DWORD_PTR ok;
  // Both results count: whether the message got its answer, and whether that answer, zero on
  // failure, says the text was set. The whole former text is replaced, without any key presses.
  if (!Query(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), ok) || !ok)
    throw StepFailed("could not set the text of " + DescribeWindow(h));
}

// Waits for the control but not for its content: the text is printed as it is at that moment.
void Text(Session& s, const Words& w) {
  std::printf("%s\n", Quoted(TextOf(WaitControl(s, w[1]))).c_str());
}

void ExpectText(Session& s, const Words& w) {
  HWND h = WaitControl(s, w[1]);
  // The control is looked up once and its text read at each try, so a text that changes during the
  // wait is seen.
  if (!WaitUntil(s, [&] { return TextOf(h) == w[2]; }))
    throw StepFailed("control " + Quoted(w[1]) + " holds " + Quoted(TextOf(h)) + ", expected " +
                     Quoted(w[2]));
}

void ExpectTextHas(Session& s, const Words& w) {
  HWND h = WaitControl(s, w[1]);
  if (!WaitUntil(s, [&] { return TextOf(h).find(w[2]) != std::string::npos; }))
    throw StepFailed("control " + Quoted(w[1]) + " holds " + Quoted(TextOf(h)) + ", without " +
                     Quoted(w[2]));
}

void Expect(Session& s, const Words& w) {
  // Words 0 and 1 are the command and the control; the states start at word 2. ExpectWindow has no
  // control word, so there they start at word 1.
  ExpectStates(s, WaitControl(s, w[1]), Words(w.begin() + 2, w.end()), "control " + Quoted(w[1]));
}

void ExpectWindow(Session& s, const Words& w) {
  ExpectStates(s, CurrentWindow(s), Words(w.begin() + 1, w.end()),
               "window " + Quoted(s.window_caption));
}

// "X,Y" or "WxH" into two numbers; false when the word is not of that form.
bool ParsePair(const std::string& word, char separator, long& a, long& b) {
  char tail = 0;
  char format[16];
  // For ',' the format becomes "%ld,%ld%c", whose last field catches anything left over. "10,20"
  // fills two fields and is accepted; "10,20z" fills three and "10" only one, and both are
  // refused.
  std::snprintf(format, sizeof format, "%%ld%c%%ld%%c", separator);
  return std::sscanf(word.c_str(), format, &a, &b, &tail) == 2;
}

void ExpectPlace(Session& s, const Words& w) {
  long left, top, width = -1, height = -1;
  if (!ParsePair(w[2], ',', left, top) || (w.size() > 3 && !ParsePair(w[3], 'x', width, height)))
    throw UsageError("usage: expect-place CTRL LEFT,TOP [WIDTHxHEIGHT]");
  HWND h = WaitControl(s, w[1]);
  // A width still at -1 means that no size was given, and then the place alone decides. The
  // rectangle is read at each try, as the layout may still be changing.
  auto fits = [&] {
    RECT r = PlaceOf(h);
    return r.left == left && r.top == top &&
           (width < 0 || (r.right - r.left == width && r.bottom - r.top == height));
  };
  if (!WaitUntil(s, fits))
    throw StepFailed("control " + Quoted(w[1]) + " is not at " + w[2] +
                     (w.size() > 3 ? " size " + w[3] : "") + ": " + DescribeWindow(h));
}

void ExpectClient(Session& s, const Words& w) {
  long width, height;
  if (!ParsePair(w[1], 'x', width, height)) throw UsageError("usage: expect-client WIDTHxHEIGHT");
  HWND h = CurrentWindow(s);
  RECT r{};
  // A client rectangle starts at 0,0, so right and bottom are its width and height. It is read
  // once, without waiting for a size still to come.
  GetClientRect(h, &r);
  if (r.right != width || r.bottom != height)
    throw StepFailed("the client area of " + Quoted(s.window_caption) + " is " +
                     std::to_string(r.right) + "x" + std::to_string(r.bottom) + ", expected " +
                     w[1]);
}

// The colour on the screen at a point of the client area of the current
// window or of one of its controls; negative coordinates count from the right
// and bottom edges (-1 is the last column or row). Reads what is painted, so
// the point must not be covered.
void ExpectPixel(Session& s, const Words& w) {
  // The number of words tells the two forms apart: four with a control, three for the current
  // window.
  bool of_control = w.size() == 4;
  const std::string& at = w[of_control ? 2 : 1];
  const std::string& colour = w[of_control ? 3 : 2];
  long x, y;
  unsigned want = 0;
  char tail = 0;
  // The length is checked as well because a shorter colour such as "FFF" would also parse as a
  // number.
  if (!ParsePair(at, ',', x, y) || std::sscanf(colour.c_str(), "%6x%c", &want, &tail) != 1 ||
      colour.size() != 6)
    throw UsageError("usage: expect-pixel [CTRL] X,Y RRGGBB");
  HWND h = of_control ? WaitControl(s, w[1]) : CurrentWindow(s);
  RECT client{};
  GetClientRect(h, &client);
  // In a client area 200 wide, x -1 becomes 199, the last column. The point is fixed here, before
  // the wait, and does not follow a window that moves later.
  POINT p{x < 0 ? client.right + x : x, y < 0 ? client.bottom + y : y};
  ClientToScreen(h, &p);
  COLORREF seen = 0;
  auto matches = [&] {
    HDC screen = GetDC(nullptr);
    seen = GetPixel(screen, p.x, p.y);
    ReleaseDC(nullptr, screen);
    // A COLORREF has red in its lowest byte, the reverse of RRGGBB, so the parts are put together
    // again. Pure red is seen as 0x0000FF and compared as 0xFF0000.
    return unsigned(GetRValue(seen) << 16 | GetGValue(seen) << 8 | GetBValue(seen)) == want;
  };
  if (!WaitUntil(s, matches)) {
    char found[16];
    std::snprintf(found, sizeof found, "%02X%02X%02X", GetRValue(seen), GetGValue(seen),
                  GetBValue(seen));
    throw StepFailed("the pixel at " + at + " of " + Quoted(of_control ? w[1] : s.window_caption) +
                     " is " + found + ", expected " + colour);
  }
}

// The index of the entry with exactly this text in a list or combo box.
int WaitItem(Session& s, HWND box, const std::string& item) {
  int index = -1;
  auto found = [&] {
    auto items = ItemsOf(box);
    // The loop stops once index is set, so the first of several equal entries is taken.
    for (size_t i = 0; i < items.size() && index < 0; ++i)
      if (items[i] == item) index = int(i);
    return index >= 0;
  };
  if (!WaitUntil(s, found))
    throw StepFailed("no entry " + Quoted(item) + " in " + DescribeTree(box));
  return index;
}

// Picks an entry of a list or combo box as a click on it does: the selection
// moves, and the box's parent hears of it (for "open", as of a double click).
void Select(Session& s, const Words& w) {
  HWND box = WaitControl(s, w[1]);
  const bool list = HasClass(box, "ListBox");
  if (!list && !HasClass(box, "ComboBox"))
    throw UsageError(w[0] + " wants a list or combo box, not " + DescribeWindow(box));
  if (w[0] == "open" && !list) throw UsageError("open wants a list box");
  int index = WaitItem(s, box, w[2]);
  DWORD_PTR ignored;
  // Setting the selection by message does not notify the parent. Without the notification posted
  // below, the program would show the new entry but not react to it.
  Query(box, list ? LB_SETCURSEL : CB_SETCURSEL, WPARAM(index), 0, ignored);
  // "select" and "open" share this handler; the command word itself decides which event the parent
  // hears of.
  WORD code = w[0] == "open" ? LBN_DBLCLK : list ? LBN_SELCHANGE : CBN_SELCHANGE;
  PostMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), code),
               reinterpret_cast<LPARAM>(box));
}

void ExpectSelected(Session& s, const Words& w) {
  HWND box = WaitControl(s, w[1]);
  auto selected = [&] {
    auto items = ItemsOf(box);
    int index = SelectedItem(box);
    // The entries and the selection come from separate queries, between which the program may
    // change the box. The range test covers that, and a negative index means that nothing is
    // selected.
    return index >= 0 && size_t(index) < items.size() && items[size_t(index)] == w[2];
  };
  if (!WaitUntil(s, selected))
    throw StepFailed("the selected entry of " + Quoted(w[1]) + " is not " + Quoted(w[2]) + ":\n" +
                     DescribeTree(box));
}

void Check(Session& s, const Words& w) {
  if (w[2] != "on" && w[2] != "off") throw UsageError("check on or off, not " + w[2]);
  int wanted = w[2] == "on" ? BST_CHECKED : BST_UNCHECKED;
  HWND h = WaitControl(s, w[1]);
  // A press toggles the box, so one that is already as wanted is left alone. The press is only
  // posted, hence the wait for the new state.
  if (CheckState(h) != wanted) Press(s, w[1]);
  if (!WaitUntil(s, [&] { return CheckState(h) == wanted; }))
    throw StepFailed("check box " + Quoted(w[1]) + " did not turn " + w[2]);
}

void ExpectFile(Session& s, const Words& w) {
  const std::string& want = w[2];
  if (want != "dir" && want != "file" && want != "missing")
    throw UsageError("expect-file wants dir, file or missing, not " + want);
  // "missing" holds when no attributes can be read. "dir" and "file" both need an existing path
  // and differ only in the directory bit, so a directory does not pass as a file.
  auto is = [&] {
    DWORD a = GetFileAttributesW(Widen(w[1]).c_str());
    if (want == "missing") return a == INVALID_FILE_ATTRIBUTES;
    if (a == INVALID_FILE_ATTRIBUTES) return false;
    return ((a & FILE_ATTRIBUTE_DIRECTORY) != 0) == (want == "dir");
  };
  if (!WaitUntil(s, is)) throw StepFailed(Quoted(w[1]) + " is not " + want);
}

void SleepFor(Session&, const Words& w) {
  // A fixed pause, independent of the session's time limit.
  Sleep(DWORD(std::atoi(w[1].c_str())));
}

void SetTimeout(Session& s, const Words& w) {
  // Fractions are allowed: "2.5" gives 2500 ms. With 0 each wait still tests its condition once.
  s.timeout_ms = DWORD(std::atof(w[1].c_str()) * 1000);
}

void Fails(Session& s, const Words& w) {
  Words inner(w.begin() + 1, w.end());
  // The inner step works on a copy, so a window or time limit it sets does not reach the steps
  // that follow.
  Session trial = s;
  try {
    RunStep(trial, inner);
  } catch (const StepFailed&) {
    return;
  }
  throw StepFailed("the step succeeded, but it should have failed");
}

// Each entry has the least and the greatest number of words, the command itself included, then the
// handler and its usage line. Handlers index their words without checking, so a minimum must cover
// every word read unconditionally; optional words are tested by size. 99 serves as an open end for
// lists of states or words.
const std::map<std::string, Command>& Commands() {
  static const std::map<std::string, Command> commands = {
      {"window",
       {2, 3, Window,
        "window CAPTION [CLASS]   "
        "wait for a visible top-level window; later steps address its controls"}},
      {"wait-gone",
       {2, 3, WaitGone, "wait-gone CAPTION [CLASS]   wait until no such window is visible"}},
      {"wait-exit",
       {2, 2, WaitExit, "wait-exit IMAGE   wait until no process IMAGE (e.g. SetupProg.exe) runs"}},
      {"list",
       {1, 2, List, "list [CAPTION]   print the visible windows, or one window's controls"}},
      {"click", {2, 2, Click, "click CTRL   press a visible, enabled button"}},
      {"close", {1, 1, Close, "close   the current window's close box"}},
      {"move",
       {2, 2, Move, "move X,Y   put the current window's top left corner at a screen point"}},
      {"confirm",
       {2, 3, Confirm,
        "confirm yes|no|enter|escape [QUESTION]   "
        "answer the \"Confirm\" dialog by its button or a key, checking its question"}},
      {"answer",
       {3, 4, AnswerDialog,
        "answer CAPTION BUTTON|enter|escape [QUESTION]   "
        "answer any dialog, checking its question"}},
      {"type", {3, 3, Type, "type CTRL TEXT   set an edit's text"}},
      {"text", {2, 2, Text, "text CTRL   print a control's text"}},
      {"expect-text",
       {3, 3, ExpectText, "expect-text CTRL TEXT   wait until a control holds exactly TEXT"}},
      {"expect-text-has",
       {3, 3, ExpectTextHas,
        "expect-text-has CTRL TEXT   wait until a control's text holds TEXT somewhere"}},
      {"expect",
       {3, 99, Expect,
        "expect CTRL STATE...   "
        "visible hidden enabled disabled checked unchecked default readonly focused password; "
        "not-STATE for the opposite"}},
      {"expect-window",
       {2, 99, ExpectWindow,
        "expect-window STATE...   "
        "of the current window: visible hidden enabled maximized topmost sysmenu minimizebox "
        "maximizebox sizable; not-STATE for the opposite"}},
      {"expect-place",
       {3, 4, ExpectPlace,
        "expect-place CTRL LEFT,TOP [WIDTHxHEIGHT]   place in the parent's client area"}},
      {"expect-client",
       {2, 2, ExpectClient, "expect-client WIDTHxHEIGHT   the current window's client size"}},
      {"expect-pixel",
       {3, 4, ExpectPixel,
        "expect-pixel [CTRL] X,Y RRGGBB   "
        "the colour painted at a point of the client area of the current window or a control "
        "(negative: from the right or bottom)"}},
      {"select",
       {3, 3, Select, "select CTRL ENTRY   pick an entry of a list or combo box by its text"}},
      {"open",
       {3, 3, Select, "open CTRL ENTRY   double-click an entry of a list box, by its text"}},
      {"expect-selected",
       {3, 3, ExpectSelected,
        "expect-selected CTRL ENTRY   the selected entry of a list or combo box"}},
      {"check", {3, 3, Check, "check CTRL on|off   tick or clear a check box"}},
      {"key",
       {2, 2, Key, "key enter|escape|tab|space   to the focused control of the current window"}},
      {"expect-file", {3, 3, ExpectFile, "expect-file PATH dir|file|missing"}},
      {"sleep", {2, 2, SleepFor, "sleep MILLISECONDS"}},
      {"fails", {2, 99, Fails, "fails COMMAND WORDS...   succeed only when that step fails"}},
      {"timeout", {2, 2, SetTimeout, "timeout SECONDS   for the waits of the steps that follow"}},
  };
  return commands;
}

}  // namespace

// The condition is tested before the time, so it is tried at least once even with a limit of 0.
// The time is looked at only between tries, so a slow condition can run past the limit.
bool WaitUntil(const Session& s, const std::function<bool()>& done) {
  DWORD start = GetTickCount();
  for (;;) {
    if (done()) return true;
    // The unsigned difference stays right when the tick count wraps around: from 0xFFFFFFF0 to
    // 0x10 it is 0x20, or 32 ms.
    if (GetTickCount() - start >= s.timeout_ms) return false;
    Sleep(kPollMs);
  }
}

void RunStep(Session& session, const std::vector<std::string>& words) {
  const Command* command = nullptr;
  // Both tables are searched without stopping at a match, so a name in both would run the system
  // command.
  for (const auto* table : {&Commands(), &SystemCommands()}) {
    auto found = table->find(words.at(0));
    if (found != table->end()) command = &found->second;
  }
  if (!command) throw UsageError("unknown command " + Quoted(words[0]));
  // This check comes before the handler, which relies on it. "type" needs three words, so "type
  // Edit#1" ends here with its usage line.
  if (words.size() < command->min_words || words.size() > command->max_words)
    throw UsageError(std::string("usage: ") + command->usage);
  command->run(session, words);
}

std::string CommandUsage() {
  std::string out =
      "CTRL is a control's exact text, Class#N (the N-th control of a class, from 1) or id=N.\n";
  // Built from the tables RunStep uses, so a new entry appears here by itself; within each table
  // the commands come in name order.
  for (const auto* table : {&Commands(), &SystemCommands()})
    for (const auto& [name, command] : *table) out += std::string("  ") + command.usage + "\n";
  return out;
}

}  // namespace robot
