// The control classes everything visible is built from.
//
// TControl is a rectangle on a parent with alignment, visibility and a font.
// TWinControl owns a window: either one of our own window classes (forms,
// panels), whose one static window procedure finds the object through the
// pointer stored in GWLP_USERDATA at WM_NCCREATE, or a standard control
// (BUTTON, EDIT, STATIC, ...) subclassed with the object as its reference data
// (and as a window property, by which a parent finds it).
// Either way messages reach the virtual WndProc, and the notifications a child
// sends its parent (WM_COMMAND, WM_CTLCOLOR..., WM_DRAWITEM) are handed on to
// the child's own object. No exception leaves a window procedure: it goes to
// the application object's handler.
// TGraphicControl has no window: its parent paints it, in creation order,
// through a canvas clipped to the control's rectangle.
//
// Places, sizes and font heights are pixels at 96 DPI when a form is built;
// ChangeScale moves a form's whole layout to another DPI (TForm does so when
// it is first shown and when it moves to a monitor of another DPI).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/gui_types.h"

class TButton;
class TWinControl;

class TControl {
 public:
  explicit TControl(TWinControl* parent);
  virtual ~TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  TWinControl* Parent() const { return parent_; }
  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.right - bounds_.left; }
  int Height() const { return bounds_.bottom - bounds_.top; }
  const RECT& BoundsRect() const { return bounds_; }
  void SetBounds(int left, int top, int width, int height);

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }

  // A control uses its parent's font until it is given one of its own.
  const TFont& Font() const;
  void SetFont(const TFont& font);

  // Background colour: the button face, which every window of the program uses.
  TColor Color() const { return clBtnFace; }

  virtual bool IsWindowed() const { return false; }
  // Asks for a repaint when the message loop next runs.
  virtual void Invalidate();

 protected:
  // By default (windowless controls) both repaint the parent's surface.
  virtual void BoundsChanged() { Invalidate(); }
  virtual void VisibleChanged() { Invalidate(); }
  virtual void FontChanged() {}
  // The layout has moved from one DPI to another: scale what the control
  // keeps beyond its rectangle and font (an item height, say).
  virtual void ScaleChanged(int to_dpi, int from_dpi) {}
  // Called by the parent while aligning: sets the rectangle without realigning.
  void PlaceAt(const RECT& r);
  // Records the rectangle a top-level window was given by the system.
  void StoreBounds(const RECT& r) { bounds_ = r; }
  // A form starts hidden.
  void StoreVisible(bool visible) { visible_ = visible; }

 private:
  friend class TWinControl;
  TWinControl* parent_;
  RECT bounds_{0, 0, 0, 0};
  TAlign align_ = TAlign::alNone;
  bool visible_ = true;
  bool own_font_ = false;
  TFont font_;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TWinControl* parent);
  ~TWinControl() override;

  HWND Handle() const { return handle_; }
  bool IsWindowed() const override { return true; }
  void Invalidate() override;
  // Paints the window and its children now, not when the loop next runs.
  void Repaint();

  std::string Text() const;
  void SetText(const std::string& text);
  bool Enabled() const;
  void SetEnabled(bool enabled);
  void SetFocus();
  bool Focused() const;
  // Place among the windowed siblings in the order that Tab walks (the
  // order of creation until changed): 0 first; past the last, last.
  void SetTabOrder(int order);
  // The windows below this one in tab order, depth first: where Tab goes
  // next is the first of them after the focused one that is a visible,
  // enabled tab stop.
  void CollectTabOrder(std::vector<HWND>& out) const;

  // Children in creation order, windowed or not.
  const std::vector<TControl*>& Controls() const { return controls_; }
  // Places the aligned children: top, bottom, left, right, then client.
  void Realign();
  // The part of the client area that aligned children share.
  virtual RECT AlignRect() const;
  // Scales the places, sizes and own fonts of every control below this one
  // (and this one's own font) from one DPI to another, then realigns.
  void ChangeScale(int to_dpi, int from_dpi);

  // Paints this window's surface under a transparent child: the background
  // colour, the windowless children and the transparent windowed children
  // created before `upto`. `area` is in this window's client coordinates; the
  // DC's origin is the top left corner of `area`.
  void PaintBackground(HDC dc, const RECT& area, const TControl* upto);

  // The object of one of our windows, or null for a foreign window.
  static TWinControl* FromHandle(HWND window);

  // What a button asks of the form it lies on: to be its default button
  // (pressed by Enter) or its cancel button (Esc), null for none; and to end
  // the form's modal loop with a result. Each window passes them on to its
  // parent; the form answers them (TForm), and a window with no form above
  // it drops them.
  virtual void RequestDefaultButton(TButton* button);
  virtual void RequestCancelButton(TButton* button);
  virtual void RequestModalResult(TModalResult result);

 protected:
  // Creates the window as a child of the parent (or, with no parent, a top-level
  // window owned by `owner`). A class registered by RegisterOwnClass runs our
  // window procedure; any other is a standard class, subclassed.
  void CreateHandle(const char* class_name, DWORD style, DWORD ex_style, HWND owner = nullptr);
  // Registers one of our window classes (once).
  static void RegisterOwnClass(const char* class_name);

  virtual LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT DefaultProc(UINT msg, WPARAM wp, LPARAM lp);

  // Notifications from the parent's side, already routed to this control.
  virtual bool Notify(WORD code) { return false; }
  virtual HBRUSH CtlColor(HDC dc) { return nullptr; }
  virtual void DrawItem(const DRAWITEMSTRUCT& item) {}

  // The one paint path: a window that paints itself (every one of our own
  // window classes, and a standard control that says so) answers WM_PAINT by
  // drawing the part to repaint into a bitmap, which then goes on screen at
  // once, so that nothing flickers; WM_ERASEBKGND does nothing for it.
  virtual bool PaintsItself() const { return own_class_; }
  // The drawing hook of that path: paints the client area under the
  // windowless children (the background and any decoration); `dc` takes
  // client coordinates. Also the surface a transparent child shows (see
  // PaintBackground).
  virtual void PaintWindow(HDC dc, const RECT& client);
  void PaintGraphicControls(HDC dc, const RECT& area, const TControl* upto);

  void BoundsChanged() override;
  void VisibleChanged() override;
  void FontChanged() override;
  // Paints a transparent child's text on its parent's surface (see PaintBackground).
  virtual bool IsTransparent() const { return false; }
  virtual void PaintContent(HDC dc) {}

 private:
  friend class TControl;
  static LRESULT CALLBACK OwnClassProc(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  static void Unsubclass(HWND h);
  LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);
  void Paint();

  HWND handle_ = nullptr;
  bool own_class_ = false;
  std::vector<TControl*> controls_;
  std::vector<TWinControl*> tab_list_;  // the windowed children in tab order
};

// A length at 96 DPI on a surface of `dpi` (rounded half away from zero).
inline int ScaleForDpi(int value, int dpi) {
  return MulDiv(value, dpi, 96);
}
// The DPI of the monitor a window is on (the system's where the system cannot
// tell per monitor).
int WindowDpi(HWND window);

class TGraphicControl : public TControl {
 public:
  using TControl::TControl;

  TCanvas& Canvas() { return canvas_; }
  // Paints the control on `dc`, whose origin is the control's top left corner.
  void PaintTo(HDC dc);
  // Paints at once on the parent's surface (no-op while the parent has no surface).
  void Repaint();
  // The window messages a windowless control answers itself.
  virtual LRESULT Perform(UINT msg, WPARAM wp, LPARAM lp) { return 0; }

 protected:
  virtual void Paint() = 0;

 private:
  TCanvas canvas_;
};
