#include "ByteScan.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace horone {

namespace {

std::size_t FindEitherScalar(const char* p, std::size_t n, char a, char b) {
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] == a || p[i] == b) return i;
  return n;
}

constexpr char kCtrlZ = 0x1A;

#if defined(__x86_64__)

// Both scans compare whole vectors and look at single bytes only where a
// vector holds a candidate; the tails go to the scalar forms.

__attribute__((target("avx2"))) std::size_t FindEitherAvx2(const char* p, std::size_t n, char a,
                                                            char b) {
  const __m256i va = _mm256_set1_epi8(a);
  const __m256i vb = _mm256_set1_epi8(b);
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32));
    const __m256i hits = _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpeq_epi8(x, va), _mm256_cmpeq_epi8(x, vb)),
        _mm256_or_si256(_mm256_cmpeq_epi8(y, va), _mm256_cmpeq_epi8(y, vb)));
    if (!_mm256_testz_si256(hits, hits)) break;
  }
  return i + FindEitherScalar(p + i, n - i, a, b);
}

// Returns the first position holding CR, 0x1A or a verified occurrence of
// the needle, checking bytes in order; the needle holds neither CR nor 0x1A.
std::size_t FindEventScalar(const char* p, std::size_t n, std::string_view needle,
                            std::size_t from, TEvent& event) {
  for (std::size_t i = from; i < n; ++i) {
    if (p[i] == '\r' || p[i] == kCtrlZ) {
      event = evSpecial;
      return i;
    }
    if (p[i] == needle.front() && n - i >= needle.size() &&
        std::memcmp(p + i, needle.data(), needle.size()) == 0) {
      event = evNeedle;
      return i;
    }
  }
  event = evNone;
  return n;
}

// Sorts one vector's hits: the lowest special or verified candidate wins.
inline bool TakeEvent(const char* p, std::size_t i, unsigned special, unsigned candidate,
                      std::string_view needle, TEvent& event, std::size_t& at) {
  const std::size_t m = needle.size();
  while (special | candidate) {
    const unsigned low = (special | candidate) & (0u - (special | candidate));
    const std::size_t pos = i + static_cast<std::size_t>(__builtin_ctz(low));
    if (special & low) {
      event = evSpecial;
      at = pos;
      return true;
    }
    if (m < 3 || std::memcmp(p + pos + 1, needle.data() + 1, m - 2) == 0) {
      event = evNeedle;
      at = pos;
      return true;
    }
    candidate &= ~low;
  }
  return false;
}

__attribute__((target("avx2"))) std::size_t FindEventAvx2(const char* p, std::size_t n,
                                                           std::string_view needle,
                                                           TEvent& event) {
  const std::size_t m = needle.size();
  const __m256i first = _mm256_set1_epi8(needle.front());
  const __m256i last = _mm256_set1_epi8(needle.back());
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i eof = _mm256_set1_epi8(kCtrlZ);
  std::size_t i = 0;
  for (; i + m - 1 + 32 <= n; i += 32) {
    const __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + m - 1));
    const __m256i special = _mm256_or_si256(_mm256_cmpeq_epi8(head, cr), _mm256_cmpeq_epi8(head, eof));
    const __m256i candidate =
        _mm256_and_si256(_mm256_cmpeq_epi8(head, first), _mm256_cmpeq_epi8(tail, last));
    const __m256i any = _mm256_or_si256(special, candidate);
    if (_mm256_testz_si256(any, any)) continue;
    std::size_t at;
    if (TakeEvent(p, i, static_cast<unsigned>(_mm256_movemask_epi8(special)),
                  static_cast<unsigned>(_mm256_movemask_epi8(candidate)), needle, event, at))
      return at;
  }
  return FindEventScalar(p, n, needle, i, event);
}

// Hits of the 64 bytes at p: CR, 0x1A, or first and last needle byte.
__attribute__((target("avx512bw"), always_inline)) inline __mmask64 Avx512Hits(
    const char* p, std::size_t m, __m512i first, __m512i last, __m512i cr, __m512i eof) {
  const __m512i head = _mm512_loadu_si512(p);
  const __m512i tail = _mm512_loadu_si512(p + m - 1);
  return _mm512_cmpeq_epi8_mask(head, cr) | _mm512_cmpeq_epi8_mask(head, eof) |
         _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(head, first), tail, last);
}

__attribute__((target("avx512bw"))) std::size_t FindEventAvx512(const char* p, std::size_t n,
                                                                  std::string_view needle,
                                                                  TEvent& event) {
  const std::size_t m = needle.size();
  const __m512i first = _mm512_set1_epi8(needle.front());
  const __m512i last = _mm512_set1_epi8(needle.back());
  const __m512i cr = _mm512_set1_epi8('\r');
  const __m512i eof = _mm512_set1_epi8(kCtrlZ);
  std::size_t i = 0;
  while (i + m - 1 + 64 <= n) {
    if (i + m - 1 + 128 <= n &&
        (Avx512Hits(p + i, m, first, last, cr, eof) |
         Avx512Hits(p + i + 64, m, first, last, cr, eof)) == 0) {
      i += 128;
      continue;
    }
    const __m512i head = _mm512_loadu_si512(p + i);
    const __m512i tail = _mm512_loadu_si512(p + i + m - 1);
    const __mmask64 special = _mm512_cmpeq_epi8_mask(head, cr) | _mm512_cmpeq_epi8_mask(head, eof);
    const __mmask64 candidate =
        _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(head, first), tail, last);
    // Hand each 32-byte half to the common sorter, lower half first.
    for (int half = 0; half < 2; ++half) {
      std::size_t at;
      if (TakeEvent(p, i + 32 * half, static_cast<unsigned>(special >> (32 * half)),
                    static_cast<unsigned>(candidate >> (32 * half)), needle, event, at))
        return at;
    }
    i += 64;
  }
  return FindEventScalar(p, n, needle, i, event);
}

std::size_t FindEitherSse2(const char* p, std::size_t n, char a, char b) {
  const __m128i va = _mm_set1_epi8(a);
  const __m128i vb = _mm_set1_epi8(b);
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb))) != 0)
      break;
  }
  return i + FindEitherScalar(p + i, n - i, a, b);
}

std::size_t FindEventSse2(const char* p, std::size_t n, std::string_view needle,
                          TEvent& event) {
  const std::size_t m = needle.size();
  const __m128i first = _mm_set1_epi8(needle.front());
  const __m128i last = _mm_set1_epi8(needle.back());
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i eof = _mm_set1_epi8(kCtrlZ);
  std::size_t i = 0;
  for (; i + m - 1 + 16 <= n; i += 16) {
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + m - 1));
    const unsigned special = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(head, cr), _mm_cmpeq_epi8(head, eof))));
    const unsigned candidate = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(head, first), _mm_cmpeq_epi8(tail, last))));
    std::size_t at;
    if ((special | candidate) != 0 && TakeEvent(p, i, special, candidate, needle, event, at))
      return at;
  }
  return FindEventScalar(p, n, needle, i, event);
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

bool HasAvx512() {
  static const bool has = __builtin_cpu_supports("avx512bw");
  return has;
}

#endif

}  // namespace

std::size_t FindEitherByte(const char* p, std::size_t n, char a, char b) {
#if defined(__x86_64__)
  return HasAvx2() ? FindEitherAvx2(p, n, a, b) : FindEitherSse2(p, n, a, b);
#else
  return FindEitherScalar(p, n, a, b);
#endif
}

bool Supports(TVectorUnit unit) {
#if defined(__x86_64__)
  switch (unit) {
    case vuScalar:
    case vuSse2:
      return true;
    case vuAvx2:
      return HasAvx2();
    case vuAvx512:
      return HasAvx512();
  }
#endif
  return unit == vuScalar;
}

std::size_t FindEventUsing(TVectorUnit unit, const char* p, std::size_t n,
                           std::string_view needle, TEvent& event) {
#if defined(__x86_64__)
  switch (unit) {
    case vuScalar:
      break;
    case vuSse2:
      return FindEventSse2(p, n, needle, event);
    case vuAvx2:
      return FindEventAvx2(p, n, needle, event);
    case vuAvx512:
      return FindEventAvx512(p, n, needle, event);
  }
#endif
  return FindEventScalar(p, n, needle, 0, event);
}

std::size_t FindEvent(const char* p, std::size_t n, std::string_view needle, TEvent& event) {
  static const TVectorUnit best = Supports(vuAvx512) ? vuAvx512
                                  : Supports(vuAvx2) ? vuAvx2
                                  : Supports(vuSse2) ? vuSse2
                                                     : vuScalar;
  return FindEventUsing(best, p, n, needle, event);
}

}  // namespace horone
