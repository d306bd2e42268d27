// untarn: the product's uninstaller, started from the system's list of
// installed programs with the path of the install log. This build cannot
// remove anything yet, and says so instead of pretending.
#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command_line, int) {
  std::string text =
      "This version of the Tarnlink uninstaller cannot uninstall Tarnlink yet: nothing has been "
      "removed.";
  if (command_line && *command_line) text += std::string("\n\nInstall log: ") + command_line;
  MessageBoxA(nullptr, text.c_str(), "Tarnlink Uninstall", MB_OK | MB_ICONINFORMATION);
  return 1;
}
