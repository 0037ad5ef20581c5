#include "ByteScan.h"

#include <cstring>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace horone {

namespace {

constexpr char kCtrlZ = 0x1A;

#if defined(__x86_64__)

#include "ByteScanVector.h"

struct TSse2 {
  using Reg = __m128i;
  static constexpr std::size_t kBytes = 16;
  static Reg Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const Reg*>(p)); }
  static Reg Splat(char c) { return _mm_set1_epi8(c); }
  static Reg Eq(Reg a, Reg b) { return _mm_cmpeq_epi8(a, b); }
  static Reg Or(Reg a, Reg b) { return _mm_or_si128(a, b); }
  static Reg And(Reg a, Reg b) { return _mm_and_si128(a, b); }
  static unsigned Mask(Reg a) { return static_cast<unsigned>(_mm_movemask_epi8(a)); }
};

#endif

}  // namespace

std::size_t FindEventScalar(const char* p, std::size_t n, std::string_view needle,
                            TEvent& event) {
  for (std::size_t i = 0; i < n; ++i) {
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

#if defined(__x86_64__)

std::size_t FindEventSse2(const char* p, std::size_t n, std::string_view needle, TEvent& event) {
  return FindEventVector<TSse2>(p, n, needle, event);
}

bool HaveAvx2() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}

#endif

std::size_t FindEvent(const char* p, std::size_t n, std::string_view needle, TEvent& event) {
#if defined(__x86_64__)
  return HaveAvx2() ? FindEventAvx2(p, n, needle, event) : FindEventSse2(p, n, needle, event);
#else
  return FindEventScalar(p, n, needle, event);
#endif
}

}  // namespace horone
