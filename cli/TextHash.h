// A fast hash of a short text for the batch's own tables (the answer memo,
// the date shapes). Not keyed: those tables bound their probes.
#pragma once

#include <array>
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

// The 128-bit product of a and b, its halves folded together.
inline std::uint64_t Fold(std::uint64_t a, std::uint64_t b) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

constexpr std::uint64_t kSeed[3] = {0xA0761D6478BD642F, 0xE7037ED1A0B428DB, 0x8EBC6AF09C88C6E3};

// The bits of a text's first and of its next eight bytes that are its own,
// by its length (0-16).
constexpr std::uint64_t FirstMask(std::size_t n) {
  return n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
}
constexpr std::uint64_t SecondMask(std::size_t n) { return n <= 8 ? 0 : FirstMask(n - 8); }
inline constexpr auto kFirstMasks = [] {
  std::array<std::uint64_t, 17> m{};
  for (std::size_t n = 0; n <= 16; ++n) m[n] = FirstMask(n);
  return m;
}();
inline constexpr auto kSecondMasks = [] {
  std::array<std::uint64_t, 17> m{};
  for (std::size_t n = 0; n <= 16; ++n) m[n] = SecondMask(n);
  return m;
}();

// A text of up to 16 bytes, 16 of them readable: two loads masked to its
// length and one 64 x 64-bit product, without a branch on the length (a
// column's texts vary in length, and mispredicted branches cost more than
// the work).
inline std::uint64_t HashPadded(const char* p, std::size_t n) {
  return Fold((Load8(p) & kFirstMasks[n]) ^ kSeed[1], (Load8(p + 8) & kSecondMasks[n]) ^ kSeed[2] ^ n);
}

// HashPadded of a text of up to 16 bytes with nothing readable past it:
// the same words, from loads within the text.
inline std::uint64_t HashShort(const char* p, std::size_t n) {
  std::uint64_t a = 0, b = 0;
  if (n >= 8) {
    a = Load8(p);
    if (n > 8) b = Load8(p + n - 8) >> (8 * (16 - n));
  } else if (n >= 4) {
    a = Load4(p) | (std::uint64_t{Load4(p + n - 4)} >> (8 * (8 - n))) << 32;
  } else if (n > 0) {
    const auto byte = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
    a = byte(0) | (n > 1 ? byte(1) << 8 : 0) | (n > 2 ? byte(2) << 16 : 0);
  }
  return Fold(a ^ kSeed[1], b ^ kSeed[2] ^ n);
}

// A text of more than 16 bytes: sixteen bytes a step, each step one
// 64 x 64-bit product (as wyhash).
inline std::uint64_t HashLong(const char* p, std::size_t n) {
  std::uint64_t h = kSeed[0] ^ n;
  for (; n > 16; n -= 16, p += 16) h = Fold(Load8(p) ^ kSeed[1], Load8(p + 8) ^ h);
  std::uint64_t a = 0, b = 0;
  if (n >= 8) {
    a = Load8(p);
    b = Load8(p + n - 8);
  } else {
    a = LoadTail(p, n);
  }
  return Fold(a ^ kSeed[1], b ^ h ^ kSeed[2]);
}

}  // namespace text_hash

// Bytes that may be read from the start of a text given to the Padded
// forms below, whatever its length.
constexpr std::size_t kPaddedBytes = 16;

inline std::uint64_t HashText(std::string_view text) {
  using namespace text_hash;
  return text.size() > 16 ? HashLong(text.data(), text.size()) : HashShort(text.data(), text.size());
}

// HashText of a text with kPaddedBytes readable from its start: up to 16
// bytes, without a branch on its length.
inline std::uint64_t HashTextPadded(std::string_view text) {
  using namespace text_hash;
  return text.size() > 16 ? HashLong(text.data(), text.size()) : HashPadded(text.data(), text.size());
}

// Whether the n bytes at a and b are the same, n being small: eight bytes
// at a time, the last eight (or four) loaded where they end.
inline bool SameBytes(const char* a, const char* b, std::size_t n) {
  using namespace text_hash;
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8)
      if (Load8(a + i) != Load8(b + i)) return false;
    return Load8(a + n - 8) == Load8(b + n - 8);
  }
  if (n >= 4) return ((Load4(a) ^ Load4(b)) | (Load4(a + n - 4) ^ Load4(b + n - 4))) == 0;
  return n == 0 || LoadTail(a, n) == LoadTail(b, n);
}

// SameBytes of texts with kPaddedBytes readable from the start of each: up
// to 16 bytes, without a branch on their length.
inline bool SameBytesPadded(const char* a, const char* b, std::size_t n) {
  using namespace text_hash;
  if (n > 16) return SameBytes(a, b, n);
  return (((Load8(a) ^ Load8(b)) & kFirstMasks[n]) | ((Load8(a + 8) ^ Load8(b + 8)) & kSecondMasks[n])) == 0;
}

}  // namespace horone
