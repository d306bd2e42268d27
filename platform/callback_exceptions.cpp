/*
 * Keeps one process-wide handler and finds the exception to report by throwing the current one
 * again, so a callback's catch (...) block has nothing to pass.
 */
#include "platform/callback_exceptions.h"

#include <utility>

#include "base/exceptions.h"

namespace {
std::function<void(const std::exception&)>& Handler() {
  static std::function<void(const std::exception&)> handler;
  return handler;
}
}  // namespace

void SetCallbackExceptionHandler(std::function<void(const std::exception&)> handler) {
  Handler() = std::move(handler);
}

void HandleCallbackException() noexcept {
  try {
    // With no exception being handled, this would end the program through std::terminate.
    throw;
  } catch (const std::exception& e) {
    try {
      if (Handler()) Handler()(e);
    } catch (...) {
      // The handler itself failed: nothing more can be reported from here.
    }
  } catch (...) {
    try {
      if (Handler()) Handler()(Exception("Unknown exception"));
    } catch (...) {
    }
  }
}
