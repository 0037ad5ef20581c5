#include "Report.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace horone {

void Say(TVoice voice, const char* format, ...) {
  char text[4096];
  const int prefix = voice == vcNamed ? std::snprintf(text, sizeof text, "horone-convert: ") : 0;
  std::va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(text + prefix, sizeof text - prefix - 1, format, args);
  va_end(args);
  // A message cut to the buffer, or none when it could not be formatted.
  std::size_t size = prefix + (length < 0 ? 0 : std::min<std::size_t>(length, sizeof text - prefix - 2));
  text[size++] = '\n';
  for (std::size_t done = 0; done < size;) {
    const ssize_t put = ::write(STDERR_FILENO, text + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
}

void Leave(int status) { std::exit(status); }

}  // namespace horone
