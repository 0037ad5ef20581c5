// The vector form of FindEvent over one register type. Included inside an
// unnamed namespace by ByteScan.cpp (SSE2) and ByteScanAvx2.cpp (AVX2,
// built for it), so that neither file's copy can stand in for the other.
//
// V gives: Reg, kBytes, Load(const char*), Splat(char), Eq, Or, And, and
// Mask (one bit per byte, lowest byte in bit 0). The includer has included
// <cstring> and ByteScan.h.
#pragma once

template <class V>
struct TVectorNeedle {
  using Reg = typename V::Reg;
  explicit TVectorNeedle(std::string_view needle)
      : m(needle.size()), first(V::Splat(needle.front())), last(V::Splat(needle.back())) {}
  std::size_t m;
  Reg first, last;
  Reg cr = V::Splat('\r');
  Reg eof = V::Splat(0x1A);

  Reg Special(Reg head) const { return V::Or(V::Eq(head, cr), V::Eq(head, eof)); }
  // Bytes whose first and last needle bytes match.
  Reg Candidate(const char* at, Reg head) const {
    return V::And(V::Eq(head, first), V::Eq(V::Load(at + m - 1), last));
  }
  // Whether the 64 bytes at `at` hold a special byte or a candidate.
  bool Any64(const char* at) const {
    Reg any = V::Splat(0);
    for (std::size_t k = 0; k < 64; k += V::kBytes) {
      const Reg head = V::Load(at + k);
      any = V::Or(any, V::Or(Special(head), Candidate(at + k, head)));
    }
    return V::Mask(any) != 0;
  }
};

// Skips 64 bytes at a time while they hold neither a special byte nor a
// candidate (first and last byte equal to the needle's), then sorts the
// hits of one register in order: only candidates have their middle bytes
// compared. The tail goes to the byte-by-byte form.
template <class V>
std::size_t FindEventVector(const char* p, std::size_t n, std::string_view needle,
                            horone::TEvent& event) {
  const TVectorNeedle<V> v(needle);
  const std::size_t m = needle.size();
  std::size_t i = 0;
  while (i + m - 1 + V::kBytes <= n) {
    if (i + m - 1 + 64 <= n && !v.Any64(p + i)) {
      i += 64;
      continue;
    }
    const typename V::Reg head = V::Load(p + i);
    const unsigned special = V::Mask(v.Special(head));
    unsigned candidate = V::Mask(v.Candidate(p + i, head));
    // The lowest special byte or verified candidate wins.
    while (special | candidate) {
      const unsigned low = (special | candidate) & (0u - (special | candidate));
      const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(low));
      if (special & low) {
        event = horone::evSpecial;
        return at;
      }
      if (m < 3 || std::memcmp(p + at + 1, needle.data() + 1, m - 2) == 0) {
        event = horone::evNeedle;
        return at;
      }
      candidate &= ~low;
    }
    i += V::kBytes;
  }
  return i + horone::FindEventScalar(p + i, n - i, needle, event);
}
