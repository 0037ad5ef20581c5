#include "Output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace horone {

namespace {
constexpr std::size_t kOutputBytes = std::size_t{1} << 16;
}  // namespace

TOutput::TOutput(int fd) : fd_(fd) { buffer_.reserve(kOutputBytes); }

void TOutput::Write(std::string_view text) {
  if (buffer_.size() + text.size() > kOutputBytes) Flush();
  buffer_.append(text);
}

bool TOutput::Flush() {
  const char* p = buffer_.data();
  std::size_t left = buffer_.size();
  while (left > 0 && error_ == 0) {
    const ssize_t put = ::write(fd_, p, left);
    if (put < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd wait = {fd_, POLLOUT, 0};  // a non-blocking output handed down to us
        ::poll(&wait, 1, -1);
      } else if (errno != EINTR) {
        error_ = errno;
      }
      continue;
    }
    p += put;
    left -= static_cast<std::size_t>(put);
  }
  buffer_.clear();
  return error_ == 0;
}

}  // namespace horone
