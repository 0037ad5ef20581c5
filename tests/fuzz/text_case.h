// The text target: bytes on horone-convert's standard input, answered by
// its batch (TBatch, as the program runs it) and as the window does for the
// same texts (EncodeCp932, RowFor, DecodeCp932).
//
// Input layout:
//   byte 0   bits 0-3: read block size (0: the whole input at once, else
//            2^(k-1) bytes); bit 4: no db/db1; bit 5: no db/db2
//   rest     the standard input
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace horone::fuzz {

// True when the bytes are well-formed UTF-8 (no overlong form, surrogate
// or code point above U+10FFFF).
bool IsValidUtf8(std::string_view s);

// Runs the input through both ways over fixed tables (the shipped ones with
// a few lines of odd bytes added, written once per process); returns an
// empty text when every line is answered alike and well, else what differs.
std::string CheckTextCase(const std::uint8_t* data, std::size_t size);

}  // namespace horone::fuzz
