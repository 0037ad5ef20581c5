// Decoding of a fuzz input into a year text and a table, and the check that
// runs LookupYear and the plain model on it.
//
// Input layout:
//   byte 0   bits 0-4: year text length (0..31, so it can exceed 19 bytes)
//            bit 5, bit 6: a fill record follows (one each)
//            bit 7: the year text is copied from the table (offset follows)
//   fill     3 bytes position (little endian), 2 bytes count (little
//            endian), 1 byte scale, 1 byte pattern length - 1 (low 2 bits),
//            4 pattern bytes: count bytes of the repeated pattern, plus
//            2^((scale - 0xE0) % 22) more for a scale of 0xE0 or above, are
//            inserted at position % (table size + 1); reaches long lines and
//            tables of several read blocks, while most inputs stay small
//   offset   3 bytes (bit 7 only)
//   year     the year text (bit 7 clear)
//   rest     the table bytes, before the fills
// An input of only byte 0 with bit 7 set has no table file at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace horone::fuzz {

struct TFuzzCase {
  std::string yearText;
  std::string table;
  bool noTable = false;
};

TFuzzCase DecodeInput(const std::uint8_t* data, std::size_t size);

// A temporary folder holding db/, reused for every case of a process.
class TFuzzDir {
 public:
  TFuzzDir();
  ~TFuzzDir();
  TFuzzDir(const TFuzzDir&) = delete;
  TFuzzDir& operator=(const TFuzzDir&) = delete;
  const std::filesystem::path& root() const { return root_; }

  // Leaves only the table the year text selects (or none) in db/.
  void Prepare(const TFuzzCase& c) const;

 private:
  std::filesystem::path root_;
};

// Runs both lookups; returns an empty text when they agree, otherwise what
// differs. Also reports a file descriptor left open by LookupYear.
std::string CheckCase(const TFuzzCase& c, const TFuzzDir& dir);

}  // namespace horone::fuzz
