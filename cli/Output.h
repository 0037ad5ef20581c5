// horone-convert's answers, written through a buffer.
#pragma once

#include <string>
#include <string_view>

namespace horone {

// A descriptor written through a buffer. A full non-blocking one is waited
// for; the first failure stops all writing.
class TOutput {
 public:
  explicit TOutput(int fd);
  void Write(std::string_view text);
  bool Flush();
  int Error() const { return error_; }

 private:
  int fd_;
  std::string buffer_;
  int error_ = 0;
};

}  // namespace horone
