// Year lookup in the two conversion tables (db/db1, db/db2).
// All texts are code page 932 bytes.
#pragma once

#include <cstddef>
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
};

enum TLookupStatus { lsFound, lsNotFound, lsTableMissing };

enum TTable { tbWestern, tbEra };

// Western-year table for texts in "1596".."2087" or "１５９６".."２０８７"
// (unsigned byte order, proper prefix first); era-year table otherwise.
TTable SelectTable(std::string_view yearText);

// The value's bytes through the end of its first run of ASCII digits.
// False (result untouched) when the value has no ASCII digit or the kept
// part would exceed 19 bytes.
bool CutAfterDigits(std::string_view value, TResultText& result);

// Looks the year text up in its table under `root` (the working directory
// when empty), read afresh (TTables). The table is opened read-only and
// closed before returning.
// A year text of more than 19 bytes, or holding a NUL, is never found.
// A read error ends the scan as the end of the data would; readError, when
// given, receives its errno (0 when there was none).
TLookupStatus LookupYear(std::string_view yearText, TResultText& result,
                         std::string_view root = {}, int* readError = nullptr);

}  // namespace horone
