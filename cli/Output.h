// horone-convert's answers, written through a buffer.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace horone {

// A descriptor written through a buffer. A full non-blocking one is waited
// for; the first failure stops all writing.
class TOutput {
 public:
  explicit TOutput(int fd);
  void Write(std::string_view text) {
    if (text.size() <= kBytes - used_) {
      std::memcpy(buffer_.get() + used_, text.data(), text.size());
      used_ += text.size();
    } else {
      WriteLong(text);
    }
  }
  bool Flush();
  int Error() const { return error_; }

 private:
  static constexpr std::size_t kBytes = std::size_t{1} << 16;
  // Write for a text the buffer cannot take whole.
  void WriteLong(std::string_view text);

  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  int error_ = 0;
};

}  // namespace horone
