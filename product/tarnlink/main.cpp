// Tarnlink: the product that the setup program installs. This build is a
// small stand-in for the FTP client: one window that says which program and
// version this is, the command line it was started with (so shortcuts and the
// ftp protocol's open command can be tried), and whether the FTP credentials
// that setup stores are there.
#include <windows.h>

#include <string>

#include "product/product_facts.h"
#include "product/tarnlink/stored_credentials.h"

namespace {

const std::string kTitle = std::string(product_facts::kName) + " " + product_facts::kVersion;
constexpr char kWindowClass[] = "TarnlinkMainWindow";
constexpr int kTextId = 100;

std::string WindowText() {
  return kTitle + "\r\n\r\nCommand line: " + GetCommandLineA() + "\r\n\r\n" +
         tarnlink::DescribeCredentials(tarnlink::ReadStoredCredentials());
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CREATE: {
      HWND text = CreateWindowExA(0, "EDIT", WindowText().c_str(),
                                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY,
                                  0, 0, 0, 0, hwnd, reinterpret_cast<HMENU>(kTextId),
                                  reinterpret_cast<CREATESTRUCTA*>(lparam)->hInstance, nullptr);
      SendMessageA(text, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
      return 0;
    }
    case WM_SIZE:
      MoveWindow(GetDlgItem(hwnd, kTextId), 8, 8, LOWORD(lparam) - 16, HIWORD(lparam) - 16, TRUE);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kWindowClass;
  if (!RegisterClassA(&wc)) return 1;
  HWND hwnd = CreateWindowExA(0, kWindowClass, kTitle.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, 520, 240, nullptr, nullptr, instance, nullptr);
  if (!hwnd) return 1;
  ShowWindow(hwnd, show);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}
