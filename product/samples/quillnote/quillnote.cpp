// Quillnote: the sample product's program, a window that says which program
// and version it is.
#include <windows.h>

#include <string>

#include "product/product_facts.h"

namespace {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_DESTROY) {
    // Makes GetMessageA in WinMain return 0, which ends its loop; without it the process would run
    // on after its window is gone.
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  const std::string title = std::string(product_facts::kName) + " " + product_facts::kVersion;
  WNDCLASSA wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  // A window class takes a system colour's index plus one in place of a brush, so that index 0
  // isn't read as null.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "QuillnoteMainWindow";
  RegisterClassA(&wc);
  HWND hwnd =
      CreateWindowExA(0, wc.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                      CW_USEDEFAULT, 400, 200, nullptr, nullptr, instance, nullptr);
  ShowWindow(hwnd, show);
  MSG m;
  // GetMessageA returns -1 on an error, so a plain non-zero test would keep looping then.
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  return 0;
}
