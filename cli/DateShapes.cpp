#include "DateShapes.h"

#include <cstring>

#include "Characters.h"
#include "EraDays.h"
#include "TextHash.h"

namespace horone {

namespace {

constexpr std::string_view kNen = "年", kTsuki = "月", kHi = "日";
constexpr std::size_t kSlots = TDateShapes::kMaxShapes * 2;  // a power of two
constexpr std::size_t kProbes = 8;

// One or two ASCII digits ending `rest`, taken off it: their value and
// class (1: one digit, 2: two with a leading zero, 3: two without).
bool TakeNumber(std::string_view& rest, int& value, std::uint8_t& digits) {
  std::size_t n = 0;
  while (n < 3 && n < rest.size() && IsAsciiDigit(rest[rest.size() - 1 - n])) ++n;
  if (n == 0 || n == 3) return false;
  const std::string_view number = rest.substr(rest.size() - n);
  value = n == 1 ? number[0] - '0' : (number[0] - '0') * 10 + (number[1] - '0');
  digits = n == 1 ? 1 : number[0] == '0' ? 2 : 3;
  rest.remove_suffix(n);
  return true;
}

}  // namespace

bool TDateShapes::Cut(std::string_view line, TDateShape& shape) {
  if (line.size() > kMaxLineBytes) return false;
  std::uint8_t monthDigits = 0, dayDigits = 0;
  std::string_view rest = line;
  // What is left is the year part and `mark` after it (年 or the separator).
  const auto yearPartBefore = [&](std::string_view mark) {
    if (!rest.ends_with(mark) || rest.size() == mark.size()) return false;
    shape.line = line;
    shape.keyLength = rest.size();
    shape.digits = static_cast<std::uint8_t>(monthDigits << 2 | dayDigits);
    return true;
  };
  shape.day = 0;
  if (rest.ends_with(kTsuki)) {  // <year part>年<month>月
    rest.remove_suffix(kTsuki.size());
    shape.separator = kTsuki;
    return TakeNumber(rest, shape.month, monthDigits) && yearPartBefore(kNen);
  }
  if (rest.ends_with(kHi)) {  // <year part>年<month>月<day>日
    rest.remove_suffix(kHi.size());
    shape.separator = kTsuki;
    return TakeNumber(rest, shape.day, dayDigits) && shape.day != 0 && rest.ends_with(kTsuki) &&
           (rest.remove_suffix(kTsuki.size()), TakeNumber(rest, shape.month, monthDigits)) &&
           yearPartBefore(kNen);
  }
  // <year part><sep><month>[<sep><day>]
  int last = 0;
  std::uint8_t lastDigits = 0;
  if (!TakeNumber(rest, last, lastDigits) || rest.empty()) return false;
  const char c = rest.back();
  if (c != '/' && c != '-' && c != '.') return false;
  shape.separator = rest.substr(rest.size() - 1);
  const std::string_view yearMonth = rest;
  rest.remove_suffix(1);
  if (TakeNumber(rest, shape.month, monthDigits) && yearPartBefore(shape.separator)) {
    if (last == 0) return false;  // day 0: never a day, and no year-month
    shape.day = last;
    dayDigits = lastDigits;
    shape.digits = static_cast<std::uint8_t>(monthDigits << 2 | dayDigits);
    return true;
  }
  rest = yearMonth;
  shape.month = last;
  monthDigits = lastDigits;
  return yearPartBefore(shape.separator);
}

int TDateShapes::Look(const TDateShape& shape, std::size_t& slot, std::uint32_t& tag) const {
  const std::string_view key = shape.line.substr(0, shape.keyLength);
  const bool yearMonth = shape.day == 0;
  const std::uint64_t h = text_hash::Finish(HashText(key) ^ yearMonth);
  tag = static_cast<std::uint32_t>(h >> 48) << 16;
  slot = kSlots;
  for (std::size_t probe = 0, i = h & (kSlots - 1); probe < kProbes; ++probe, i = (i + 1) & (kSlots - 1)) {
    const std::uint32_t at = slots_[i];
    if (at == 0) {
      slot = i;
      return -1;
    }
    if ((at & 0xFFFF0000) != tag) continue;
    const TEntry& entry = entries_[(at & 0xFFFF) - 1];
    if (entry.yearMonth == yearMonth && entry.keyLength == key.size() &&
        SameBytes(entry.key, key.data(), key.size())) {
      slot = i;
      return static_cast<int>((at & 0xFFFF) - 1);
    }
  }
  return -1;
}

const TDateShapes::TAnswer* TDateShapes::Find(const TDateShape& shape) const {
  if (entries_.empty() || shape.month < 1 || shape.month > 12) return nullptr;
  std::size_t slot;
  std::uint32_t tag;
  const int at = Look(shape, slot, tag);
  if (at < 0) return nullptr;
  const TEntry& entry = entries_[at];
  if (!(entry.read >> shape.digits & 1)) return nullptr;
  for (std::size_t i = 0; i < entry.spans; ++i) {
    const TSpan& span = entry.span[i];
    // The day, or the first and last days of the month.
    const int length = lengths_[span.lengths][shape.month - 1];
    if (shape.day > length) continue;
    const int first = shape.month * 32 + (shape.day == 0 ? 1 : shape.day);
    const int last = shape.month * 32 + (shape.day == 0 ? length : shape.day);
    if (span.from <= first && last <= span.to) return &answers_[span.answer];
  }
  return nullptr;
}

void TDateShapes::Forget() {
  entries_.clear();
  slots_.assign(kSlots, 0);
  answers_.clear();
}

void TDateShapes::Remember(const TDateShape& shape, const TReading& reading, std::string_view line) {
  // Spans within one year of the Gregorian calendar, every day of its
  // months there (1582 lost ten days of October).
  if (reading.form != (shape.day == 0 ? rfYearMonth : rfDate) || reading.sameFrom == 0 ||
      reading.sameTo < reading.sameFrom || reading.leap || reading.month != shape.month ||
      (shape.day != 0 && reading.day != shape.day) || line.size() > kMaxLineBytes ||
      shape.keyLength > kMaxKeyBytes)
    return;
  int fromYear = 0, toYear = 0, fromMonth = 0, toMonth = 0, fromDay = 0, toDay = 0;
  DayToWestern(reading.sameFrom, fromYear, fromMonth, fromDay);
  DayToWestern(reading.sameTo, toYear, toMonth, toDay);
  if (fromYear != toYear || fromYear <= 1582) return;
  if (slots_.empty()) {
    Forget();
    entries_.reserve(kMaxShapes);
  }
  std::size_t slot;
  std::uint32_t tag;
  int at = Look(shape, slot, tag);
  if (at < 0) {
    if (entries_.size() == kMaxShapes || answers_.size() + kSpans > 0xFFFF) {
      Forget();
      Look(shape, slot, tag);
    }
    if (slot == kSlots) return;  // its slots are taken by other shapes
    TEntry& entry = entries_.emplace_back();
    std::memcpy(entry.key, shape.line.data(), shape.keyLength);
    entry.keyLength = static_cast<std::uint8_t>(shape.keyLength);
    entry.yearMonth = shape.day == 0;
    at = static_cast<int>(entries_.size() - 1);
    slots_[slot] = tag | static_cast<std::uint32_t>(at + 1);
  }
  TEntry& entry = entries_[at];
  // The reading's days are the year part's: the same for every digits.
  const std::uint16_t from = static_cast<std::uint16_t>(fromMonth * 32 + fromDay);
  const std::uint16_t to = static_cast<std::uint16_t>(toMonth * 32 + toDay);
  for (std::size_t i = 0; i < entry.spans; ++i) {
    if (entry.span[i].from == from && entry.span[i].to == to) {
      entry.read |= static_cast<std::uint16_t>(1u << shape.digits);
      return;
    }
  }
  if (entry.spans == kSpans) return;
  entry.read |= static_cast<std::uint16_t>(1u << shape.digits);
  std::array<std::uint8_t, 12> lengths;
  for (int m = 1; m <= 12; ++m) lengths[m - 1] = static_cast<std::uint8_t>(DaysInMonth(fromYear, m));
  std::size_t l = 0;
  while (l < lengths_.size() && lengths_[l] != lengths) ++l;
  if (l == lengths_.size()) lengths_.push_back(lengths);
  std::size_t a = 0;  // answers repeat across shapes; a few hundred at most
  while (a < answers_.size() && !(answers_[a].year.view() == reading.year.view() && answers_[a].line == line)) ++a;
  if (a == answers_.size()) answers_.push_back({reading.year, std::string(line)});
  entry.span[entry.spans++] = {from, to, static_cast<std::uint8_t>(l), static_cast<std::uint16_t>(a)};
}

}  // namespace horone
