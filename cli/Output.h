// horone-convert's answers, written through a buffer.
#pragma once

#include <cstddef>
#include <cstdint>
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
    if (text.size() > kBytes - used_) return WriteLong(text);
    char* const to = buffer_.get() + used_;
    const char* const from = text.data();
    const std::size_t n = text.size();
    // An answer line is short: copied by two loads that may overlap, not
    // through a call.
    if (n >= 8 && n <= 16)
      CopyEnds<std::uint64_t>(to, from, n);
    else if (n >= 4 && n < 8)
      CopyEnds<std::uint32_t>(to, from, n);
    else
      std::memcpy(to, from, n);
    used_ += n;
  }
  // Bytes a text given to WritePadded may be read past its end.
  static constexpr std::size_t kPadding = 32;
  // Write for a text whose kPadding bytes from its start may all be read:
  // a short one is copied by one move of that size, whatever its length.
  void WritePadded(std::string_view text) {
    if (text.size() > kPadding || text.size() > kBytes - used_) return Write(text);
    std::memcpy(buffer_.get() + used_, text.data(), kPadding);
    used_ += text.size();
  }
  bool Flush();
  int Error() const { return error_; }

 private:
  static constexpr std::size_t kBytes = std::size_t{1} << 16;
  // Write for a text the buffer cannot take whole.
  void WriteLong(std::string_view text);
  // The n bytes (one to two words) as their first and last word.
  template <typename TWord>
  static void CopyEnds(char* to, const char* from, std::size_t n) {
    TWord head, tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
  }

  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  int error_ = 0;
};

}  // namespace horone
