#include "Report.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "TableScan.h"

namespace horone {

namespace {

void Write(bool named, int errnum, const char* format, std::va_list args) {
  char text[4096];
  // Room is kept for the line end.
  constexpr std::size_t room = sizeof text - 1;
  std::size_t size = named ? static_cast<std::size_t>(std::snprintf(text, room, "horone-convert: ")) : 0;
  const int length = std::vsnprintf(text + size, room - size, format, args);
  // A message cut to the buffer, or none when it could not be formatted.
  size += length < 0 ? 0 : std::min<std::size_t>(length, room - size - 1);
  if (errnum != 0) {
    const char* const reason =
        errnum == kChangedWhileRead ? "it changed while it was read" : std::strerror(errnum);
    const int more = std::snprintf(text + size, room - size, ": %s", reason);
    size += more < 0 ? 0 : std::min<std::size_t>(more, room - size - 1);
  }
  text[size++] = '\n';
  for (std::size_t done = 0; done < size;) {
    const ssize_t put = ::write(STDERR_FILENO, text + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
}

}  // namespace

int Error(int status, int errnum, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  Write(true, errnum, format, args);
  va_end(args);
  return status;
}

void Hint(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  Write(false, 0, format, args);
  va_end(args);
}

}  // namespace horone
