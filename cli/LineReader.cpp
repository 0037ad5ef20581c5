#include "LineReader.h"

#include <algorithm>
#include <cstring>


namespace horone {

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}  // namespace

void TLineReader::Add(const char* p, std::size_t n) {
  p_ = p;
  end_ = p + n;
}

bool TLineReader::NextOther(std::string_view& line) {
  if (handed_) {
    line_.clear();
    over_ = pending_ = handed_ = false;
  }
  // A line whole within the block, none begun before it, is handed out
  // where it lies (line_ is then left as it is, empty).
  if (!pending_ && TakeWhole(line)) {
    if (first_) {
      if (line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
      first_ = false;
    }
    plain_ = true;
    return true;
  }
  plain_ = false;
  bool complete = false;
  while (p_ < end_ && !complete) {
    const char* lf = static_cast<const char*>(std::memchr(p_, '\n', end_ - p_));
    const char* stop = lf ? lf : end_;
    const std::size_t room = kLineBound + 1 - line_.size();
    const std::size_t take = std::min<std::size_t>(room, stop - p_);
    line_.append(p_, take);
    if (take < static_cast<std::size_t>(stop - p_)) over_ = true;
    pending_ = true;
    p_ = stop;
    if (lf) {
      ++p_;
      complete = true;
    }
  }
  if (!complete && !(ended_ && pending_)) return false;
  if (!over_ && !line_.empty() && line_.back() == '\r') line_.pop_back();
  if (first_ && line_.starts_with(kByteOrderMark)) line_.erase(0, kByteOrderMark.size());
  first_ = false;
  handed_ = true;
  line_.reserve(line_.size() + kLinePadding);
  line = line_;
  return true;
}

}  // namespace horone
