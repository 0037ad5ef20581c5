// What a lookup gives: its status and its result text. The bottom of the
// conversion core: every other header of it may include this one, and this
// one includes none of them. All texts are code page 932 bytes.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace horone {

// A year text or a result text: at most 19 bytes plus the terminating NUL.
constexpr std::size_t kSlotSize = 20;
constexpr std::size_t kMaxTextBytes = kSlotSize - 1;

// Lines are read into a 20480-byte buffer: at most 20479 bytes of line.
constexpr std::size_t kLineBufferSize = 20480;
constexpr std::size_t kMaxPieceBytes = kLineBufferSize - 1;

struct TResultText {
  char bytes[kSlotSize] = {};
  std::size_t length = 0;
  std::string_view view() const { return {bytes, length}; }
  // The one way to fill it: the text's first 19 bytes at most, then a NUL.
  void Assign(std::string_view text) {
    length = text.size() < kMaxTextBytes ? text.size() : kMaxTextBytes;
    if (length > 0) std::memcpy(bytes, text.data(), length);
    bytes[length] = '\0';
  }
};

enum TLookupStatus { lsFound, lsNotFound, lsTableMissing };

}  // namespace horone
