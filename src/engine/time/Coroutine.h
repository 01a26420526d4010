#pragma once

// The coroutine library types under one name. Older standard libraries
// (libc++ 14, the one the web build compiles against) ship them only as the
// Coroutines TS header, with the same names in std::experimental.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
// The compiler warns at every routine that the TS names are going away;
// they are the only ones this library has.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
