// How horone-convert ends: its exit statuses and its messages on standard
// error.
#pragma once

namespace horone {

enum TExit { exOk = 0, exTableMissing = 1, exUsage = 2, exFailure = 3 };

// Messages said from more than one place.
inline constexpr const char* kOutOfMemory = "out of memory";
inline constexpr const char* kCannotWriteOutput = "cannot write standard output";

// As glibc's error(3), but returning `status` (main returns it): writes
// "horone-convert: ", the message (printf's format) and, when errnum is not
// 0, ": " and the error's text, then a line end, in one write without
// allocating (it also reports running out of memory). errnum is an errno
// or kChangedWhileRead.
[[gnu::format(printf, 3, 4)]] int Error(int status, int errnum, const char* format, ...);

// A line without the program's name: the window's own message, or a hint
// after a named one.
[[gnu::format(printf, 1, 2)]] void Hint(const char* format, ...);

}  // namespace horone
