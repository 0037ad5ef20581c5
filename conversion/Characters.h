// Characters the conversion code reads everywhere: the structure of code
// page 932 bytes, ASCII digit strings, and the kanji numerals (UTF-8) that
// the reader reads and the table generator writes.
#pragma once

#include <cstdint>
#include <string_view>

namespace horone {

// A code page 932 double-byte character is a lead byte and a trail byte.
constexpr bool IsLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
constexpr bool IsTrailByte(unsigned char c) {
  return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The number written by a run of ASCII digits: false when the text is
// empty, holds anything else or has more than maxDigits digits (at most 9).
constexpr bool ReadAsciiNumber(std::string_view digits, std::size_t maxDigits, int& value) {
  if (digits.empty() || digits.size() > maxDigits || maxDigits > 9) return false;
  int n = 0;
  for (const char c : digits) {
    if (!IsAsciiDigit(c)) return false;
    n = n * 10 + (c - '0');
  }
  value = n;
  return true;
}

// The kanji numerals, UTF-8.
struct TKanjiNumerals {
  const char* digits[10];  // 〇 to 九
  const char* maru;        // ○, also written for zero
  const char* ten;         // 十
  const char* hundred;     // 百
  const char* thousand;    // 千
  const char* twenty;      // 廿 (old documents; 卄 reaches code page 932 as it)
  const char* thirty;      // 卅
  const char* gan;         // 元: the first year
};

inline constexpr TKanjiNumerals kKanjiNumerals = {
    {"〇", "一", "二", "三", "四", "五", "六", "七", "八", "九"},
    "○", "十", "百", "千", "廿", "卅", "元",
};

}  // namespace horone
