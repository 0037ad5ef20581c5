// FindEvent on 32-byte AVX2 registers. Only the functions of this file are
// built for AVX2, and FindEvent calls them only where the processor has it.
#include <immintrin.h>

#include <cstring>

#include "ByteScan.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace horone {

namespace {

#include "ByteScanVector.h"

struct TAvx2 {
  using Reg = __m256i;
  static constexpr std::size_t kBytes = 32;
  static Reg Load(const char* p) { return _mm256_loadu_si256(reinterpret_cast<const Reg*>(p)); }
  static Reg Splat(char c) { return _mm256_set1_epi8(c); }
  static Reg Eq(Reg a, Reg b) { return _mm256_cmpeq_epi8(a, b); }
  static Reg Or(Reg a, Reg b) { return _mm256_or_si256(a, b); }
  static Reg And(Reg a, Reg b) { return _mm256_and_si256(a, b); }
  static unsigned Mask(Reg a) { return static_cast<unsigned>(_mm256_movemask_epi8(a)); }
};

}  // namespace

std::size_t FindEventAvx2(const char* p, std::size_t n, std::string_view needle, TEvent& event) {
  return FindEventVector<TAvx2>(p, n, needle, event);
}

}  // namespace horone

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
