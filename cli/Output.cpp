#include "Output.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace horone {

TOutput::TOutput(int fd) : fd_(fd), buffer_(new char[kBytes + kPadding]) {}

void TOutput::WriteLong(std::string_view text) {
  while (!text.empty()) {
    if (used_ == kBytes) Flush();
    const std::size_t take = std::min(text.size(), kBytes - used_);
    std::memcpy(buffer_.get() + used_, text.data(), take);
    used_ += take;
    text.remove_prefix(take);
  }
}

bool TOutput::Flush() {
  const char* p = buffer_.get();
  std::size_t left = used_;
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
  used_ = 0;
  return error_ == 0;
}

}  // namespace horone
