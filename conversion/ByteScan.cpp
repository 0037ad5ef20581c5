#include "ByteScan.h"

#include <cstring>

namespace horone {

void TNeedleSearch::Learn(std::string_view sample) {
  std::size_t count[256] = {};
  for (const char c : sample) ++count[static_cast<unsigned char>(c)];
  rare_ = 0;
  for (std::size_t i = 1; i < needle_.size(); ++i)
    if (count[static_cast<unsigned char>(needle_[i])] <
        count[static_cast<unsigned char>(needle_[rare_])])
      rare_ = i;
}

std::size_t TNeedleSearch::Find(const char* p, std::size_t n) const {
  const std::size_t m = needle_.size();
  if (n < m) return n;
  // Occurrences start in [0, n - m]; their rare byte lies in [rare_, n - m + rare_].
  const char* const last = p + (n - m) + rare_;
  for (const char* at = p + rare_; at <= last;) {
    at = static_cast<const char*>(std::memchr(at, needle_[rare_], last - at + 1));
    if (at == nullptr) break;
    const char* start = at - rare_;
    if (std::memcmp(start, needle_.data(), m) == 0) return start - p;
    ++at;
  }
  return n;
}

}  // namespace horone
