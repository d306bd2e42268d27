// The drive box and the directory list of a directory picker.
//
// TDriveComboBox lists the system's drives; Drive is the selected letter in
// lower case. A pick by the user raises OnClick while Drive still holds the
// previous letter, then OnChange once it holds the new one; setting Drive by
// code to another letter raises OnChange only.
//
// TDirectoryListBox shows the path of its directory, one level per line, then
// the directory's subdirectories; double-click or Enter opens an entry.
// Directory is the full path, with no trailing backslash except at a drive
// root; setting it to a non-empty path other than the current one (compared
// as file names) changes to it and raises OnChange. Setting Drive to another
// letter changes to that drive's current directory. The list starts in the
// process's current directory.
#pragma once

#include <string>
#include <vector>

#include "platform/controls.h"

class TDriveComboBox : public TWinControl {
 public:
  explicit TDriveComboBox(TWinControl* parent);

  char Drive() const { return drive_; }
  void SetDrive(char letter);
  // The letters listed, in order.
  const std::vector<char>& Drives() const { return letters_; }

  TNotifyEvent OnClick;
  TNotifyEvent OnChange;

 protected:
  bool Notify(WORD code) override;
  void BoundsChanged() override;

 private:
  std::vector<char> letters_;
  char drive_ = '\0';
};

class TDirectoryListBox : public TWinControl {
 public:
  explicit TDirectoryListBox(TWinControl* parent);

  const std::string& Directory() const { return directory_; }
  void SetDirectory(const std::string& path);
  char Drive() const;
  void SetDrive(char letter);
  void SetItemHeight(int height);

  // The entries as shown, and opening one of them (as a double-click does).
  int Count() const { return static_cast<int>(entries_.size()); }
  std::string EntryText(int index) const;
  void OpenEntry(int index);

  TNotifyEvent OnChange;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool Notify(WORD code) override;
  void DrawItem(const DRAWITEMSTRUCT& item) override;
  void ScaleChanged(int to_dpi, int from_dpi) override;

 private:
  struct Entry {
    std::string path;  // full path the entry opens
    std::string name;  // what the line shows
    int level;         // indentation
  };
  void Fill();
  std::string directory_;
  std::vector<Entry> entries_;
  int item_height_ = 16;
};

// The full form of a path, without a trailing backslash unless it is a drive root.
std::string NormalizeDirectory(const std::string& path);
// The current directory of a drive (the process's own for its drive).
std::string DriveCurrentDirectory(char letter);
