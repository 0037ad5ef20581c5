#include "Lookup.h"

#include "Tables.h"

#include <algorithm>
#include <cstring>

namespace horone {

namespace {

constexpr std::string_view kWesternLow = "1596";
constexpr std::string_view kWesternHigh = "2087";
constexpr std::string_view kWideWesternLow = "\x82\x50\x82\x54\x82\x58\x82\x55";   // １５９６
constexpr std::string_view kWideWesternHigh = "\x82\x51\x82\x4F\x82\x57\x82\x56";  // ２０８７

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

TTable SelectTable(std::string_view yearText) {
  // std::string_view orders bytes as unsigned values, a proper prefix first.
  const bool western = (kWesternLow <= yearText && yearText <= kWesternHigh) ||
                       (kWideWesternLow <= yearText && yearText <= kWideWesternHigh);
  return western ? tbWestern : tbEra;
}

bool CutAfterDigits(std::string_view value, TResultText& result) {
  const auto digit = std::find_if(value.begin(), value.end(), IsDigit);
  if (digit == value.end()) return false;
  const auto runEnd = std::find_if_not(digit, value.end(), IsDigit);
  const std::size_t kept = runEnd - value.begin();
  if (kept > kMaxTextBytes) return false;
  std::memcpy(result.bytes, value.data(), kept);
  result.bytes[kept] = '\0';
  result.length = kept;
  return true;
}

TLookupStatus LookupYear(std::string_view yearText, TResultText& result,
                         std::string_view root, int* readError) {
  TTables tables(root);
  const TLookupStatus status = tables.Lookup(yearText, result);
  if (readError) *readError = tables.Error();
  return status;
}

}  // namespace horone
