/*
 * Links control objects to Win32 windows and runs their messages, painting and layout. A message
 * enters through one of two window procedures, which find the object and go through Dispatch to
 * the virtual WndProc; what a child sends its parent is routed back to the child's object from
 * there. Parents hold plain pointers to their children, which enter the lists on construction and
 * leave them on destruction, so a parent has to outlive its children. Its window must also exist
 * before a child calls CreateHandle. Changes of size, alignment or visibility end in Realign,
 * which places the aligned children.
 */
#include "platform/controls.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/callback_exceptions.h"
#include "platform/gdi.h"
#include "platform/gui_errors.h"

namespace {
constexpr UINT_PTR kSubclassId = 0x7A72;
// The object of a subclassed standard control, as a window property.
constexpr const char* kObjectProperty = "TarnControl";

std::vector<std::string>& OwnClassNames() {
  static std::vector<std::string> names;
  return names;
}

std::vector<ATOM>& OwnClassAtoms() {
  static std::vector<ATOM> atoms;
  return atoms;
}

bool IsOwnClass(const char* name) {
  const auto& names = OwnClassNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

int NextControlId() {
  static int next = 100;  // clear of IDOK, IDCANCEL and the other dialog ids
  return next++;
}
}  // namespace

// ---- TControl ----

TControl::TControl(TWinControl* parent) : parent_(parent) {
  if (parent_) parent_->controls_.push_back(this);
}

TControl::~TControl() {
  if (parent_) {
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The control has left the list by now, so realigning closes the gap without reaching an
    // object that is half destroyed.
    if (align_ != TAlign::alNone) parent_->Realign();
  }
}

// For an aligned control this is partly a request: Realign keeps the height of a top or bottom one
// and the width of a left or right one, and sets the rest itself.
void TControl::SetBounds(int left, int top, int width, int height) {
  const RECT r{left, top, left + width, top + height};
  if (EqualRect(&r, &bounds_)) return;
  // The old rectangle has to be invalidated before bounds_ changes, or a windowless control would
  // leave its picture behind; BoundsChanged then takes care of the new one.
  if (!IsWindowed()) Invalidate();
  bounds_ = r;
  BoundsChanged();
  if (align_ != TAlign::alNone && parent_) parent_->Realign();
}

void TControl::PlaceAt(const RECT& r) {
  if (EqualRect(&r, &bounds_)) return;
  if (!IsWindowed()) Invalidate();
  bounds_ = r;
  BoundsChanged();
}

void TControl::SetAlign(TAlign align) {
  align_ = align;
  // Done for alNone too: a control that leaves the layout gives its space back to its siblings.
  if (parent_) parent_->Realign();
}

void TControl::SetVisible(bool visible) {
  visible_ = visible;
  VisibleChanged();
  if (align_ != TAlign::alNone && parent_) parent_->Realign();
}

// Walks up to the nearest ancestor with a font of its own; when there is none, the result is a
// default TFont shared by all controls.
const TFont& TControl::Font() const {
  static const TFont default_font;
  if (own_font_ || !parent_) return own_font_ ? font_ : default_font;
  return parent_->Font();
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  own_font_ = true;
  FontChanged();
}

void TControl::Invalidate() {
  // Children too: a transparent child shows this part of the parent's surface.
  if (parent_ && parent_->Handle())
    RedrawWindow(parent_->Handle(), &bounds_, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// ---- TWinControl ----

TWinControl::TWinControl(TWinControl* parent) : TControl(parent) {
  if (parent) parent->tab_list_.push_back(this);
}

TWinControl::~TWinControl() {
  if (Parent()) {
    auto& list = Parent()->tab_list_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  // The handle is already null when the window went first, for example together with its parent's
  // window.
  if (!handle_) return;
  // The object is detached before the window is destroyed. DestroyWindow sends messages, and they
  // would otherwise be dispatched to an object whose derived part no longer exists.
  if (own_class_)
    SetWindowLongPtrA(handle_, GWLP_USERDATA, 0);
  else
    Unsubclass(handle_);
  DestroyWindow(handle_);
}

void TWinControl::RegisterOwnClass(const char* class_name) {
  if (IsOwnClass(class_name)) return;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = OwnClassProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hIcon = LoadIconA(wc.hInstance, MAKEINTRESOURCEA(1));
  wc.lpszClassName = class_name;
  const ATOM atom = RegisterClassExA(&wc);
  if (!atom) throw EWindowError(msg::kRegisterClassFailed);
  // Recorded only after success, so a failed registration can be tried again. CreateHandle looks
  // at the names, FromHandle at the atoms.
  OwnClassNames().push_back(class_name);
  OwnClassAtoms().push_back(atom);
}

void TWinControl::CreateHandle(const char* class_name, DWORD style, DWORD ex_style, HWND owner) {
  // One window per object: a second one would leave the first pointing at
  // this object after it has let go of it.
  if (handle_) throw EWindowError(msg::kWindowCreatedTwice);
  if (Parent() && !Parent()->Handle()) throw EWindowError(msg::kParentWithoutWindow);
  // Set before the window is created, because an own class gets messages during CreateWindowExA
  // and DefaultProc and PaintsItself already depend on this flag.
  own_class_ = IsOwnClass(class_name);
  HWND parent_window = owner;
  HMENU id = nullptr;
  if (Parent()) {
    parent_window = Parent()->Handle();
    style |= WS_CHILD | WS_CLIPSIBLINGS | (Visible() ? WS_VISIBLE : 0);
    id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId()));
  }
  HWND h =
      CreateWindowExA(ex_style, class_name, "", style, Left(), Top(), Width(), Height(),
                      parent_window, id, GetModuleHandleA(nullptr), own_class_ ? this : nullptr);
  if (!h) throw EWindowError(msg::kCreateWindowFailed);
  handle_ = h;
  // A standard control is subclassed only once it exists, so its creation messages do not reach
  // WndProc. An own class has had its object since WM_NCCREATE, through the creation parameter.
  if (!own_class_) {
    SetPropA(h, kObjectProperty, this);
    SetWindowSubclass(h, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  }
  // A font set before the window existed was only stored, so the window is told about it here.
  SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(Font())), FALSE);
}

TWinControl* TWinControl::FromHandle(HWND window) {
  if (!window) return nullptr;
  if (HANDLE object = GetPropA(window, kObjectProperty)) return static_cast<TWinControl*>(object);
  // The user data of a foreign window may hold anything, so it is read as an object pointer only
  // when the atom shows one of our own classes. The result can still be null, as the pointer is
  // cleared on destruction.
  const ATOM atom = static_cast<ATOM>(GetClassWord(window, GCW_ATOM));
  const auto& atoms = OwnClassAtoms();
  if (std::find(atoms.begin(), atoms.end(), atom) == atoms.end()) return nullptr;
  return reinterpret_cast<TWinControl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT CALLBACK TWinControl::OwnClassProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<TWinControl*>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
    self->handle_ = h;
    SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TWinControl*>(GetWindowLongPtrA(h, GWLP_USERDATA));
  // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, and others after the
  // object has been detached.
  if (!self) return DefWindowProcA(h, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrA(h, GWLP_USERDATA, 0);
    // Keeps the destructor from destroying the window a second time. DefWindowProcA then gets h,
    // since DefaultProc would pass on the null handle_.
    self->handle_ = nullptr;
    return DefWindowProcA(h, msg, wp, lp);
  }
  return self->Dispatch(msg, wp, lp);
}

void TWinControl::Unsubclass(HWND h) {
  RemovePropA(h, kObjectProperty);
  RemoveWindowSubclass(h, SubclassProc, kSubclassId);
}

LRESULT CALLBACK TWinControl::SubclassProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                           DWORD_PTR ref) {
  auto* self = reinterpret_cast<TWinControl*>(ref);
  if (msg == WM_NCDESTROY) {
    Unsubclass(h);
    self->handle_ = nullptr;
    return DefSubclassProc(h, msg, wp, lp);
  }
  return self->Dispatch(msg, wp, lp);
}

LRESULT TWinControl::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
  try {
    return WndProc(msg, wp, lp);
  } catch (...) {
    HandleCallbackException();
    // The sender still needs an answer after a failure; the message does not go on to the default
    // procedure.
    return 0;
  }
}

LRESULT TWinControl::DefaultProc(UINT msg, WPARAM wp, LPARAM lp) {
  return own_class_ ? DefWindowProcA(handle_, msg, wp, lp) : DefSubclassProc(handle_, msg, wp, lp);
}

LRESULT TWinControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      // lp is the child's window for a control notification and 0 for a menu command, which finds
      // no object and goes on to the default. So does a code for which Notify returns false.
      if (auto* child = FromHandle(reinterpret_cast<HWND>(lp));
          child && child != this && child->Notify(HIWORD(wp)))
        return 0;
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
      if (auto* child = FromHandle(reinterpret_cast<HWND>(lp)); child && child != this)
        if (HBRUSH brush = child->CtlColor(reinterpret_cast<HDC>(wp)))
          return reinterpret_cast<LRESULT>(brush);
      break;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      if (auto* child = FromHandle(item->hwndItem); child && child != this) {
        child->DrawItem(*item);
        return TRUE;
      }
      break;
    }
    case WM_SIZE:
      Realign();
      break;
    case WM_ERASEBKGND:
      if (PaintsItself()) return 1;  // WM_PAINT paints everything, double-buffered
      break;
    case WM_PAINT:
      if (PaintsItself()) {
        Paint();
        return 0;
      }
      break;
  }
  return DefaultProc(msg, wp, lp);
}

void TWinControl::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(handle_, &ps);
  const RECT area = ps.rcPaint;
  const int w = area.right - area.left, h = area.bottom - area.top;
  if (w > 0 && h > 0) {
    RECT client;
    GetClientRect(handle_, &client);
    TMemoryDC buffer(dc, w, h);
    // Shifts client coordinates onto a bitmap that is only as large as the area. With an area of
    // (40,10)-(100,30) the bitmap is 60 by 20 and client point 40,10 lands on its pixel 0,0. The
    // BitBlt below reads through the same shift, hence area.left and area.top as its source.
    SetViewportOrgEx(buffer.dc(), -area.left, -area.top, nullptr);
    PaintWindow(buffer.dc(), client);
    PaintGraphicControls(buffer.dc(), area, nullptr);
    BitBlt(dc, area.left, area.top, w, h, buffer.dc(), area.left, area.top, SRCCOPY);
  }
  EndPaint(handle_, &ps);
}

void TWinControl::RequestDefaultButton(TButton* button) {
  if (Parent()) Parent()->RequestDefaultButton(button);
}

void TWinControl::RequestCancelButton(TButton* button) {
  if (Parent()) Parent()->RequestCancelButton(button);
}

void TWinControl::RequestModalResult(TModalResult result) {
  if (Parent()) Parent()->RequestModalResult(result);
}

void TWinControl::PaintWindow(HDC dc, const RECT& client) {
  SetDCBrushColor(dc, ColorToRGB(Color()));
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void TWinControl::PaintGraphicControls(HDC dc, const RECT& area, const TControl* upto) {
  // With upto null, windowed children are skipped altogether, as they get their own WM_PAINT.
  // Otherwise the transparent ones created before upto are painted as well, while windowless ones
  // are painted wherever they stand in the list.
  bool before_upto = upto != nullptr;
  for (TControl* c : controls_) {
    // Cleared before the test below, so that upto is not painted into its own background.
    if (c == upto) before_upto = false;
    if (!c->Visible()) continue;
    auto* windowed = c->IsWindowed() ? static_cast<TWinControl*>(c) : nullptr;
    if (windowed && !(before_upto && windowed->IsTransparent())) continue;
    RECT overlap;
    if (!IntersectRect(&overlap, &area, &c->BoundsRect())) continue;
    TSavedDC saved(dc);
    // Offsets rather than sets the origin, because the caller has already shifted it to the area
    // being painted. TSavedDC takes back the origin and the clipping before the next control.
    OffsetViewportOrgEx(dc, c->Left(), c->Top(), nullptr);
    IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
    if (windowed)
      windowed->PaintContent(dc);
    else
      static_cast<TGraphicControl*>(c)->PaintTo(dc);
  }
}

void TWinControl::PaintBackground(HDC dc, const RECT& area, const TControl* upto) {
  TSavedDC saved(dc);
  OffsetViewportOrgEx(dc, -area.left, -area.top, nullptr);
  if (own_class_) {
    // PaintWindow gets the whole client rectangle and not just the area, so that decoration placed
    // by the edges lies where Paint puts it.
    RECT client;
    GetClientRect(handle_, &client);
    PaintWindow(dc, client);
  } else {
    SetDCBrushColor(dc, ColorToRGB(Color()));
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  }
  PaintGraphicControls(dc, area, upto);
}

void TWinControl::Invalidate() {
  if (handle_) InvalidateRect(handle_, nullptr, TRUE);
}

void TWinControl::Repaint() {
  if (handle_)
    RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

std::string TWinControl::Text() const {
  if (!handle_) return {};
  // One more for the terminating null. The reported length may be larger than the text, so the
  // string is cut to the count actually copied.
  std::string text(static_cast<size_t>(GetWindowTextLengthA(handle_)) + 1, '\0');
  text.resize(
      static_cast<size_t>(GetWindowTextA(handle_, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Text and enabled state live in the window alone: set before CreateHandle, they are lost.
void TWinControl::SetText(const std::string& text) {
  if (handle_) SetWindowTextA(handle_, text.c_str());
}

bool TWinControl::Enabled() const {
  return handle_ && IsWindowEnabled(handle_);
}
void TWinControl::SetEnabled(bool enabled) {
  if (handle_) EnableWindow(handle_, enabled);
}
void TWinControl::SetFocus() {
  if (handle_) ::SetFocus(handle_);
}
void TWinControl::SetTabOrder(int order) {
  if (!Parent()) return;
  auto& list = Parent()->tab_list_;
  // Taken out first, so the order counts among the remaining siblings. With A, B, C, moving A to 1
  // leaves B, C and gives B, A, C; an order of 5 is cut to 2 and puts A last. Negative orders are
  // caught before the cast to size_t, which would make them huge.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  const size_t at = order <= 0 ? 0 : std::min(static_cast<size_t>(order), list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void TWinControl::CollectTabOrder(std::vector<HWND>& out) const {
  for (const TWinControl* c : tab_list_) {
    // Everything below such a child is left out too, as CreateHandle refuses a window under a
    // parent without one.
    if (!c->handle_) continue;
    out.push_back(c->handle_);
    c->CollectTabOrder(out);
  }
}

bool TWinControl::Focused() const {
  return handle_ && GetFocus() == handle_;
}

RECT TWinControl::AlignRect() const {
  // Until the window exists the stored size stands in; after that the client area counts, which
  // leaves out borders and caption.
  RECT r{0, 0, Width(), Height()};
  if (handle_) GetClientRect(handle_, &r);
  return r;
}

void TWinControl::Realign() {
  // r is the space still free, and each placed strip cuts its part off. In 200 by 100, a top child
  // 20 high gets (0,0)-(200,20), a left one 50 wide gets (0,20)-(50,100), and a client child the
  // remaining (50,20)-(200,100). Client children do not shrink r, so several of them would share
  // the same rectangle.
  RECT r = AlignRect();
  for (TAlign a :
       {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
    for (TControl* c : controls_) {
      if (c->Align() != a || !c->Visible()) continue;
      const int w = c->Width(), h = c->Height();
      RECT b = r;
      switch (a) {
        case TAlign::alTop:
          b.bottom = r.top + h;
          r.top = b.bottom;
          break;
        case TAlign::alBottom:
          b.top = r.bottom - h;
          r.bottom = b.top;
          break;
        case TAlign::alLeft:
          b.right = r.left + w;
          r.left = b.right;
          break;
        case TAlign::alRight:
          b.left = r.right - w;
          r.right = b.left;
          break;
        default:
          break;
      }
      // PlaceAt and not SetBounds, which would call Realign again from inside this loop.
      c->PlaceAt(b);
    }
  }
}

void TWinControl::BoundsChanged() {
  // A window without a parent is not moved from here; its bounds are only stored.
  if (handle_ && Parent())
    SetWindowPos(handle_, nullptr, Left(), Top(), Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::VisibleChanged() {
  if (handle_) ShowWindow(handle_, Visible() ? SW_SHOWNA : SW_HIDE);
}

void TWinControl::FontChanged() {
  if (handle_) {
    SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(Font())), TRUE);
    Invalidate();
  }
  // A child with its own font shields everything below it, since those controls inherit from that
  // child.
  for (TControl* c : controls_)
    if (!c->own_font_) c->FontChanged();
}

void TWinControl::ChangeScale(int to_dpi, int from_dpi) {
  if (to_dpi == from_dpi) return;
  auto scale = [&](LONG v) { return MulDiv(v, to_dpi, from_dpi); };
  // Rectangles first, then fonts, so that a label sized to its text is sized
  // with the new font at its new place.
  for (TControl* c : controls_) {
    const RECT b = c->bounds_;
    // Width and height are scaled by themselves, not as the difference of scaled edges, so that
    // equally wide controls stay equally wide after rounding. From 96 to 120 DPI a width of 10
    // becomes 13 at any position.
    c->SetBounds(scale(b.left), scale(b.top), scale(b.right - b.left), scale(b.bottom - b.top));
    c->ScaleChanged(to_dpi, from_dpi);
    if (c->IsWindowed()) {
      static_cast<TWinControl*>(c)->ChangeScale(to_dpi, from_dpi);
    } else if (c->own_font_) {
      // Only for windowless controls: a windowed child scales its own font in its own ChangeScale
      // call.
      TFont font = c->font_;
      font.height = scale(font.height);
      c->SetFont(font);
    }
  }
  // A window without a parent has nobody to inherit a scaled font from, so it gets one of its own
  // even if it used the default. Children without a font follow through FontChanged.
  if (!Parent() || own_font_) {
    TFont font = Font();
    font.height = scale(font.height);
    SetFont(font);
  }
  Realign();
}

int WindowDpi(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  // Looked up at run time, because older Windows versions lack this function and importing it
  // would keep the program from starting there. It returns 0 for an invalid window, which leads to
  // the screen's DPI below.
  static const auto get_dpi = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
  if (get_dpi && window)
    if (const UINT dpi = get_dpi(window)) return static_cast<int>(dpi);
  TWindowDC screen(nullptr);
  return GetDeviceCaps(screen.dc(), LOGPIXELSY);
}

// ---- TGraphicControl ----

void TGraphicControl::PaintTo(HDC dc) {
  canvas_.SetHandle(dc);
  Paint();
  // The DC is the caller's and may be released after this, so the canvas must not keep it.
  canvas_.SetHandle(nullptr);
}

void TGraphicControl::Repaint() {
  if (!Parent() || !Parent()->Handle()) return;
  // Draws straight onto the parent's surface, without the buffer and without repainting what lies
  // underneath. Whatever Paint leaves untouched keeps its old pixels.
  TWindowDC dc(Parent()->Handle());
  TSavedDC saved(dc.dc());
  OffsetViewportOrgEx(dc.dc(), Left(), Top(), nullptr);
  IntersectClipRect(dc.dc(), 0, 0, Width(), Height());
  PaintTo(dc.dc());
}
