#include "ByteScan.h"

#include <algorithm>
#include <cstdint>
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

bool IsStop(char c) { return c == '\r' || c == '\x1A'; }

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

// FindBeforeStop where the processor has AVX2, one aligned cache line of
// 64 bytes a round: for each byte, whether it is the needle's rare byte (and,
// when dense, the second one lies where it belongs) or a CR or 0x1A, the
// two stops at once through a table of the low four bits (a byte with the
// high bit set looks up 0, which no such byte equals). Hits are taken in
// byte order: an occurrence holds no stop, so none starts before a stop
// that comes before its rare byte.
template <bool kDense>
__attribute__((target("avx2"))) std::size_t FindBeforeStopWide(const char* p, std::size_t n,
                                                                std::string_view needle,
                                                                std::size_t rare,
                                                                std::size_t second,
                                                                std::size_t& stop) {
  const std::size_t m = needle.size();
  const char r = needle[rare];
  // The occurrence whose rare byte is p[j], if it is one.
  const auto at = [&](std::size_t j) {
    return j >= rare && j - rare + m <= n && std::memcmp(p + j - rare, needle.data(), m) == 0;
  };
  // Bytes one at a time up to an aligned start the second byte's load stays
  // within p[0, n) from.
  const std::size_t lead = kDense ? m : 0;
  std::size_t j = 0;
  const std::size_t head =
      std::min(n, lead + ((64 - (reinterpret_cast<std::uintptr_t>(p) + lead) % 64) % 64));
  const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(second) - static_cast<std::ptrdiff_t>(rare);
  for (;;) {
    // A round reads p[j, j + 64) and, when dense, 64 bytes from j + shift.
    for (; j < n && (j < head || j + 64 + m > n); ++j) {
      if (p[j] == r && at(j)) return j - rare;
      if (IsStop(p[j])) {
        stop = j;
        return n;
      }
    }
    if (j >= n) return n;
    const __m256i a = _mm256_set1_epi8(r), b = _mm256_set1_epi8(needle[second]);
    alignas(32) char table[32];
    std::memset(table, -128, sizeof table);
    for (const int half : {0, 16}) {
      table[half + 0xA] = 0x1A;
      table[half + 0xD] = 0x0D;
    }
    // A sparse needle's rare byte goes in the table when it can (an ASCII
    // byte not sharing its low four bits with a stop): one test for all.
    const bool together = !kDense && static_cast<unsigned char>(r) < 0x80 && (r & 0xF) != 0xA &&
                          (r & 0xF) != 0xD;
    if (together) table[r & 0xF] = table[16 + (r & 0xF)] = r;
    const __m256i stops = _mm256_load_si256(reinterpret_cast<const __m256i*>(table));
    while (j + 64 + m <= n) {
      if (together) {
        for (; j + 64 + m <= n; j += 64) {
          const __m256i x = _mm256_load_si256(reinterpret_cast<const __m256i*>(p + j));
          const __m256i y = _mm256_load_si256(reinterpret_cast<const __m256i*>(p + j + 32));
          const __m256i any = _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(stops, x), x),
                                              _mm256_cmpeq_epi8(_mm256_shuffle_epi8(stops, y), y));
          if (!_mm256_testz_si256(any, any)) break;  // the round below tells which
        }
        if (j + 64 + m > n) break;
      }
      const __m256i x = _mm256_load_si256(reinterpret_cast<const __m256i*>(p + j));
      const __m256i y = _mm256_load_si256(reinterpret_cast<const __m256i*>(p + j + 32));
      __m256i cx = _mm256_cmpeq_epi8(x, a), cy = _mm256_cmpeq_epi8(y, a);
      __m256i sx = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(stops, x), x);
      __m256i sy = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(stops, y), y);
      if (together) {
        sx = _mm256_andnot_si256(cx, sx);
        sy = _mm256_andnot_si256(cy, sy);
      }
      if (kDense) {
        const char* q = p + j + shift;
        cx = _mm256_and_si256(cx, _mm256_cmpeq_epi8(
                                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q)), b));
        cy = _mm256_and_si256(
            cy, _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 32)), b));
      }
      const __m256i any = _mm256_or_si256(_mm256_or_si256(sx, sy), _mm256_or_si256(cx, cy));
      if (_mm256_testz_si256(any, any)) {
        j += 64;
        continue;
      }
      const std::uint64_t stopBits =
          static_cast<std::uint32_t>(_mm256_movemask_epi8(sx)) |
          static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(sy))) << 32;
      std::uint64_t hits =
          static_cast<std::uint32_t>(_mm256_movemask_epi8(cx)) |
          static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(cy))) << 32;
      if (stopBits != 0) hits &= (stopBits & (0 - stopBits)) - 1;  // rare bytes before the first stop
      for (; hits != 0; hits &= hits - 1) {
        const std::size_t k = j + __builtin_ctzll(hits);
        if (at(k)) return k - rare;
      }
      if (stopBits != 0) {
        stop = j + __builtin_ctzll(stopBits);
        return n;
      }
      j += 64;
    }
    // The bytes after the last round, one at a time.
  }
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

std::size_t FirstStop(const char* p, std::size_t n) {
  const void* cr = std::memchr(p, '\r', n);
  const std::size_t bound = cr ? static_cast<const char*>(cr) - p : n;
  const void* z = std::memchr(p, '\x1A', bound);
  return z ? static_cast<const char*>(z) - p : bound;
}

std::size_t TNeedleSearch::FindBeforeStop(const char* p, std::size_t n,
                                          std::size_t& stop) const {
#ifdef __x86_64__
  if (kHaveAvx2) {
    stop = n;
    return dense_ ? FindBeforeStopWide<true>(p, n, needle_, rare_, second_, stop)
                  : FindBeforeStopWide<false>(p, n, needle_, rare_, rare_, stop);
  }
#endif
  // The library's passes: where text mode stops, then the needle before it
  // (an occurrence holds no CR or 0x1A, so none spans the stop).
  stop = FirstStop(p, n);
  const std::size_t at = Find(p, stop);
  return at == stop ? n : at;
}

}  // namespace horone
