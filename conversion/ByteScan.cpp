#include "ByteScan.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef __x86_64__
#include <immintrin.h>
#endif

namespace horone {

namespace {

// Bytes of the sample counted: one in kStride (a prime, against line
// lengths' rhythm).
constexpr std::size_t kStride = 61;

// More than one in this many bytes makes a byte common.
constexpr std::size_t kCommonEvery = 1024;

#ifdef __x86_64__
// Thirty-two start positions at a time where the processor has AVX2: the
// candidates of FindPair for i in [from, starts) in blocks of 32; returns
// the first occurrence, or n with from moved to the first start not tested.
__attribute__((target("avx2"))) std::size_t FindPairWide(const char* p, std::size_t n,
                                                          std::string_view needle,
                                                          std::size_t rare, std::size_t second,
                                                          std::size_t& from) {
  const std::size_t m = needle.size(), starts = n - m + 1;
  const __m256i a = _mm256_set1_epi8(needle[rare]), b = _mm256_set1_epi8(needle[second]);
  std::size_t i = from;
  for (; i + 32 <= starts; i += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + rare));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + second));
    for (unsigned hits = _mm256_movemask_epi8(
             _mm256_and_si256(_mm256_cmpeq_epi8(x, a), _mm256_cmpeq_epi8(y, b)));
         hits != 0; hits &= hits - 1) {
      const std::size_t at = i + __builtin_ctz(hits);
      if (std::memcmp(p + at, needle.data(), m) == 0) return at;
    }
  }
  from = i;
  return n;
}

const bool kHaveAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#endif

}  // namespace

void TNeedleSearch::Learn(std::string_view sample) {
  // Every kStride-th byte: cheap, and spread over the whole sample.
  std::size_t count[256] = {}, seen = 0;
  for (std::size_t i = 0; i < sample.size(); i += kStride, ++seen)
    ++count[static_cast<unsigned char>(sample[i])];
  const auto countAt = [&](std::size_t i) { return count[static_cast<unsigned char>(needle_[i])]; };
  rare_ = 0;
  for (std::size_t i = 1; i < needle_.size(); ++i)
    if (countAt(i) < countAt(rare_)) rare_ = i;
  dense_ = needle_.size() > 1 && countAt(rare_) * kCommonEvery > seen;
  if (!dense_) return;
  second_ = rare_ == 0 ? 1 : 0;
  for (std::size_t i = 0; i < needle_.size(); ++i)
    if (i != rare_ && countAt(i) < countAt(second_)) second_ = i;
}

std::size_t TNeedleSearch::FindPair(const char* p, std::size_t n) const {
  const std::size_t m = needle_.size(), starts = n - m + 1;
  std::size_t i = 0;
#ifdef __x86_64__
  if (kHaveAvx2) {
    const std::size_t at = FindPairWide(p, n, needle_, rare_, second_, i);
    if (at != n) return at;
  }
#endif
#ifdef __SSE2__
  // Sixteen start positions at a time; every byte read lies below p + n.
  const __m128i a = _mm_set1_epi8(needle_[rare_]), b = _mm_set1_epi8(needle_[second_]);
  for (; i + 16 <= starts; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + rare_));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + second_));
    for (unsigned hits = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, a), _mm_cmpeq_epi8(y, b)));
         hits != 0; hits &= hits - 1) {
      const std::size_t at = i + __builtin_ctz(hits);
      if (std::memcmp(p + at, needle_.data(), m) == 0) return at;
    }
  }
#endif
  for (; i < starts; ++i)
    if (p[i + rare_] == needle_[rare_] && p[i + second_] == needle_[second_] &&
        std::memcmp(p + i, needle_.data(), m) == 0)
      return i;
  return n;
}

std::size_t TNeedleSearch::Find(const char* p, std::size_t n) const {
  const std::size_t m = needle_.size();
  if (n < m) return n;
  if (dense_) return FindPair(p, n);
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
