// The byte search of the table scan.
#pragma once

#include <cstddef>
#include <string_view>

namespace horone {

// Finds occurrences of one needle by memchr for its rarest byte, as counted
// in a sample of the haystack's kind, then compares the rest. Where even
// that byte is common, blocks of candidates (32 where the processor has
// AVX2, 16 with SSE2) are tested on the needle's two rarest bytes at once,
// one comparison per byte of the haystack. FindBeforeStop looks for CR and
// 0x1A in the same pass where the processor has AVX2. Against std::string_view::find
// and memmem: bench/compare_fast_paths.sh; AVX2 against SSE2 alone:
// docs/benchmarks-convert.md.
class TNeedleSearch {
 public:
  // The needle must be non-empty and stay valid while the search is used.
  explicit TNeedleSearch(std::string_view needle) : needle_(needle) {}
  TNeedleSearch() = default;  // to be assigned one with a needle
  // Picks the bytes of the needle that occur least often in the sample.
  void Learn(std::string_view sample);
  // Index of the first occurrence in p[0, n), or n when there is none.
  std::size_t Find(const char* p, std::size_t n) const;
  // Find over bytes text mode has yet to see, in the same pass: the first
  // occurrence with no CR or 0x1A before it, or n when there is none, and
  // then stop is the index of the first CR or 0x1A (n when there is none).
  // The needle holds no CR or 0x1A.
  std::size_t FindBeforeStop(const char* p, std::size_t n, std::size_t& stop) const;
  std::size_t size() const { return needle_.size(); }

 private:
  std::size_t FindPair(const char* p, std::size_t n) const;

  std::string_view needle_;
  std::size_t rare_ = 0;    // index in the needle of the byte memchr looks for
  std::size_t second_ = 0;  // the next rarest byte's index, when dense_
  bool dense_ = false;      // the rarest byte is common in the sample
};

// The index of the first CR or 0x1A in p[0, n), n when there is none.
std::size_t FirstStop(const char* p, std::size_t n);

}  // namespace horone
