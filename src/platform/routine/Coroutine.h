// The coroutine support library under one name, vt::co: std on most standard libraries, std::experimental
// where the library still keeps it there (the libc++ of the web build).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace vt::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace vt::co
#else
#include <experimental/coroutine>
namespace vt::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace vt::co
#endif
