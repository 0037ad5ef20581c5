// horone-convert's standard input cut into lines.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace horone {

// Bytes of an input line kept; a longer line is never a year text (more
// than 19 bytes in code page 932 whatever it holds), and its first bytes
// still choose its table.
constexpr std::size_t kLineBound = 1024;

// Cuts input, handed in blocks, into lines ended by LF (the LF left out);
// a CR ending a line kept whole is dropped, and of a longer line only the
// first kLineBound + 1 bytes are kept. A UTF-8 byte-order mark at the very
// start is skipped. When each block has kLinePadding readable bytes past
// its end, so does every line from its start (a line kept across blocks
// is held with them).
constexpr std::size_t kLinePadding = 16;
class TLineReader {
 public:
  // The next block; the bytes must stay until Next returns false.
  void Add(const char* p, std::size_t n);
  // No more blocks: the last line, if it has no LF, is answered too.
  void End() { ended_ = true; }
  // The next line the input so far completes, valid until the next call;
  // false when there is none.
  bool Next(std::string_view& line) {
    // Most often: a line whole within the block, after the first and after
    // a line handed out where it lay.
    return (plain_ && TakeWhole(line)) || NextOther(line);
  }
  // The next line only when it is a plain one whole within the block: it
  // then stays valid, as the lines before it, until the next Add.
  bool NextInBlock(std::string_view& line) { return plain_ && TakeWhole(line); }

 private:
  const char* p_ = nullptr;
  const char* end_ = nullptr;
  std::string line_;
  bool over_ = false;     // the line has passed kLineBound + 1 bytes (a CR may end it)
  bool pending_ = false;  // bytes since the last LF
  bool handed_ = false;   // line_ was handed out
  bool ended_ = false;
  bool first_ = true;     // the first line is not handed out yet
  bool plain_ = false;    // none of the three above: the next line may be a plain one
  // The next line when it lies whole within the block, a CR ending it
  // dropped; false, with nothing taken, when it does not.
  bool TakeWhole(std::string_view& line) {
    if (p_ == end_) return false;
    const char* const lf = static_cast<const char*>(std::memchr(p_, '\n', end_ - p_));
    if (lf == nullptr || static_cast<std::size_t>(lf - p_) > kLineBound + 1) return false;
    std::size_t n = lf - p_;
    n -= n > 0 && p_[n - 1] == '\r';
    line = std::string_view(p_, n);
    p_ = lf + 1;
    return true;
  }
  bool NextOther(std::string_view& line);
};

}  // namespace horone
