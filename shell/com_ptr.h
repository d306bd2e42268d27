// The owner of one COM interface pointer: released when the owner goes, so
// pointers declared one after another are released in reverse order.
#pragma once

#include <unknwn.h>

template <class Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() {
    if (ptr_) ptr_->Release();
  }

  Interface* operator->() const { return ptr_; }
  Interface* get() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

  // Where a creating call stores the new pointer (CoCreateInstance,
  // QueryInterface); the owner must be empty.
  void** PutVoid() { return reinterpret_cast<void**>(&ptr_); }

 private:
  Interface* ptr_ = nullptr;
};
