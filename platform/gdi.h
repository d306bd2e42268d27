// Owners of GDI handles and device contexts, so that every handle is released
// on every way out of a paint.
#pragma once

#include <windows.h>

#include <utility>

// A GDI object (font, brush, bitmap) deleted when the owner goes.
template <typename H>
class TGdiObject {
 public:
  TGdiObject() = default;
  explicit TGdiObject(H handle) : handle_(handle) {}
  TGdiObject(TGdiObject&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
  TGdiObject& operator=(TGdiObject&& o) noexcept {
    std::swap(handle_, o.handle_);
    return *this;
  }
  TGdiObject(const TGdiObject&) = delete;
  TGdiObject& operator=(const TGdiObject&) = delete;
  ~TGdiObject() {
    if (handle_) DeleteObject(handle_);
  }
  H get() const { return handle_; }

 private:
  H handle_ = nullptr;
};

// A memory device context compatible with the screen, with a bitmap of the given
// size selected into it: a back buffer for flicker-free painting, or a surface
// that tests read pixels from.
class TMemoryDC {
 public:
  TMemoryDC(HDC reference, int width, int height)
      : dc_(CreateCompatibleDC(reference)),
        bitmap_(CreateCompatibleBitmap(reference ? reference : ScreenDC(), width > 0 ? width : 1,
                                       height > 0 ? height : 1)) {
    old_ = SelectObject(dc_, bitmap_.get());
  }
  TMemoryDC(const TMemoryDC&) = delete;
  TMemoryDC& operator=(const TMemoryDC&) = delete;
  ~TMemoryDC() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }

 private:
  static HDC ScreenDC() {
    static HDC screen = GetDC(nullptr);  // held for the program's life
    return screen;
  }
  HDC dc_;
  TGdiObject<HBITMAP> bitmap_;
  HGDIOBJ old_;
};

// A window's device context from GetDC, released when the owner goes.
class TWindowDC {
 public:
  explicit TWindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
  TWindowDC(const TWindowDC&) = delete;
  TWindowDC& operator=(const TWindowDC&) = delete;
  ~TWindowDC() { ReleaseDC(window_, dc_); }
  HDC dc() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// SaveDC / RestoreDC around a change of origin, clipping or selected objects.
class TSavedDC {
 public:
  explicit TSavedDC(HDC dc) : dc_(dc), id_(SaveDC(dc)) {}
  TSavedDC(const TSavedDC&) = delete;
  TSavedDC& operator=(const TSavedDC&) = delete;
  ~TSavedDC() { RestoreDC(dc_, id_); }

 private:
  HDC dc_;
  int id_;
};
