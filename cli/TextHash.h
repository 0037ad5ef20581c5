// A fast hash of a short text for the batch's own tables (the answer memo,
// the date shapes): eight bytes a step, every bit of the result moved by
// every bit of the text. Not keyed: those tables bound their probes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace horone {

namespace text_hash {

inline std::uint64_t Load8(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

inline std::uint32_t Load4(const char* p) {
  std::uint32_t word;
  std::memcpy(&word, p, 4);
  return word;
}

// The last 1-7 bytes: two loads that may overlap, or three bytes that may
// repeat (the length is hashed apart).
inline std::uint64_t LoadTail(const char* p, std::size_t n) {
  if (n >= 4) return Load4(p) | std::uint64_t{Load4(p + n - 4)} << 32;
  const auto byte = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
  return byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16;
}

inline std::uint64_t Mix(std::uint64_t h) {
  h *= 0x9E3779B97F4A7C15;
  return h ^ h >> 32;
}

// MurmurHash3's finaliser.
inline std::uint64_t Finish(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCD;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53;
  return h ^ h >> 33;
}

}  // namespace text_hash

inline std::uint64_t HashText(std::string_view text) {
  using namespace text_hash;
  std::uint64_t h = Mix(text.size() + 1);
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) h = Mix(h ^ Load8(text.data() + i));
  if (i < text.size()) h ^= LoadTail(text.data() + i, text.size() - i);
  return Finish(h);
}

// Whether the n bytes at a and b are the same, n being small.
inline bool SameBytes(const char* a, const char* b, std::size_t n) {
  using namespace text_hash;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8)
    if (Load8(a + i) != Load8(b + i)) return false;
  return i == n || LoadTail(a + i, n - i) == LoadTail(b + i, n - i);
}

}  // namespace horone
