// A list of strings, each with an optional attached file description: the
// file lists that ReadFileList fills and ExpandFileList reads and rewrites.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "compress/archive_format.h"

class TStringList {
 public:
  struct Item {
    std::string text;
    std::unique_ptr<TCompressedFileInfo> info;
  };

  int Add(std::string text, std::unique_ptr<TCompressedFileInfo> info = nullptr) {
    items_.push_back({std::move(text), std::move(info)});
    return static_cast<int>(items_.size()) - 1;
  }
  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& operator[](int i) const { return items_.at(static_cast<size_t>(i)).text; }
  const TCompressedFileInfo* Info(int i) const {
    return items_.at(static_cast<size_t>(i)).info.get();
  }
  void Delete(int i) { items_.erase(items_.begin() + i); }
  void Clear() { items_.clear(); }
  const std::vector<Item>& Items() const { return items_; }

 private:
  std::vector<Item> items_;
};
