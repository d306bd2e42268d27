// No exception may leave a callback of the system (a window or dialog
// procedure, an enumeration callback): each one catches what it raises and
// hands it here. This sits below the controls and the application object,
// so that both can use it without knowing each other: the application object
// installs its handler while it exists.
#pragma once

#include <exception>
#include <functional>

// The handler that exceptions caught in callbacks go to; empty: they are
// dropped.
void SetCallbackExceptionHandler(std::function<void(const std::exception&)> handler);

// Inside a catch block of a callback: hands the exception being handled to
// the handler (one that is not a std::exception as "Unknown exception").
// Nothing escapes, also not from the handler itself.
void HandleCallbackException() noexcept;
