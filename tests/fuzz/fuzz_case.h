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
//
// The memory target's input puts a read pattern in front of that layout:
//   byte 0   bits 0-2: count k of block sizes (0: every read gets all it
//            asks for); bit 3: no size hint (the smallest read block)
//   k bytes  block sizes, used in turn: b + 1 bytes for b < 0xC0, else
//            (b - 0xBF) KiB; after 4096 reads, each read gets all it asks
//   rest     the layout above, its fills capped at a table of 40 KiB (two
//            whole pieces) to keep cases cheap; with the 4096-byte read
//            block of bit 3 that still spans several blocks
#pragma once

#include "TableDir.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace horone::fuzz {

// Keeps freed memory in the process: without it, each case's tables of
// tens of KiB go back to the kernel and come again (brk, TLB flushes).
void KeepHeap();

struct TFuzzCase {
  std::string yearText;
  std::string table;
  bool noTable = false;
};

// maxTable caps the bytes the fills add (the table stays at most that long
// unless its own bytes are longer).
TFuzzCase DecodeInput(const std::uint8_t* data, std::size_t size,
                      std::size_t maxTable = SIZE_MAX);

// A temporary folder holding db/, reused for every case of a process.
class TFuzzDir : public testing::TTableDir {
 public:
  // Leaves only the table the year text selects (or none) in db/.
  void Prepare(const TFuzzCase& c) const;
};

// Runs both lookups; returns an empty text when they agree, otherwise what
// differs. Also reports a file descriptor left open by LookupYear.
std::string CheckCase(const TFuzzCase& c, const TFuzzDir& dir);

struct TMemoryCase {
  TFuzzCase lookup;
  std::vector<std::size_t> blockSizes;  // empty: every read gets all it asks for
  bool sizeHint = true;                 // the table's size, as for a file
};

constexpr std::size_t kMaxMemoryTable = std::size_t{40} << 10;
TMemoryCase DecodeMemoryInput(const std::uint8_t* data, std::size_t size);

// Runs ScanTable over the table in memory, read in the case's blocks, and
// the model over the same bytes; the same verdict as CheckCase.
std::string CheckMemoryCase(const TMemoryCase& c);

// The snapshot target's input puts more year texts in front of the memory
// target's input:
//   byte 0   bits 0-2: count q of more year texts
//   q texts  1 byte: bits 0-4 length; bit 7 clear: that many bytes follow,
//            bit 7 set: 3 bytes offset follow, the text is copied from the
//            table as in the layout above
//   rest     the memory target's input (its year text comes first)
struct TSnapshotCase {
  TMemoryCase memory;
  std::vector<std::string> yearTexts;  // all of them, in order
};

TSnapshotCase DecodeSnapshotInput(const std::uint8_t* data, std::size_t size);

// Loads the table into a TTableSnapshot from memory and looks every year
// text up there (Find, as horone-convert: the first one scanned, the others
// in the index; and each by Scan and FindInIndex as well), by ScanTable from
// the memory source and, for the first, by the model; empty when all agree.
std::string CheckSnapshotCase(const TSnapshotCase& c);

}  // namespace horone::fuzz
