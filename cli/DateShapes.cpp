#include "DateShapes.h"

#include <cstring>

#include "Characters.h"
#include "EraDays.h"
#include "TextHash.h"

namespace horone {

namespace {

constexpr std::string_view kNen = "年", kTsuki = "月", kHi = "日";
constexpr std::size_t kFirstEntries = 1024;  // a power of two, as kMaxShapes
constexpr std::size_t kProbes = 8;
constexpr std::uint64_t kYearMonthSeed = 0x9E3779B97F4A7C15;  // a year-month's key apart

// One or two ASCII digits before `end`, taken off: their value and class
// (1: one digit, 2: two with a leading zero, 3: two without).
inline bool TakeNumber(const unsigned char* p, std::size_t& end, int& value, std::uint8_t& digits) {
  const unsigned units = end >= 1 ? p[end - 1] - unsigned{'0'} : 10;
  if (units > 9) return false;
  const unsigned tens = end >= 2 ? p[end - 2] - unsigned{'0'} : 10;
  if (tens > 9) {
    value = static_cast<int>(units);
    digits = 1;
    end -= 1;
    return true;
  }
  if (end >= 3 && p[end - 3] - unsigned{'0'} <= 9) return false;
  value = static_cast<int>(tens * 10 + units);
  digits = tens == 0 ? 2 : 3;
  end -= 2;
  return true;
}

// Whether the three bytes before `end` are those of `mark`.
inline bool Before(const unsigned char* p, std::size_t end, std::string_view mark) {
  return end >= 3 && p[end - 3] == static_cast<unsigned char>(mark[0]) &&
         p[end - 2] == static_cast<unsigned char>(mark[1]) &&
         p[end - 1] == static_cast<unsigned char>(mark[2]);
}

}  // namespace

bool TDateShapes::Cut(std::string_view line, TDateShape& shape) {
  if (line.size() < 3 || line.size() > kMaxLineBytes) return false;
  const auto* const p = reinterpret_cast<const unsigned char*>(line.data());
  std::size_t end = line.size();
  std::uint8_t monthDigits = 0, dayDigits = 0;
  shape.line = line;
  shape.day = 0;
  if (Before(p, end, kTsuki)) {  // <year part>年<month>月
    end -= 3;
    if (!TakeNumber(p, end, shape.month, monthDigits) || end <= 3 || !Before(p, end, kNen)) return false;
  } else if (Before(p, end, kHi)) {  // <year part>年<month>月<day>日
    end -= 3;
    if (!TakeNumber(p, end, shape.day, dayDigits) || shape.day == 0 || !Before(p, end, kTsuki))
      return false;
    end -= 3;
    if (!TakeNumber(p, end, shape.month, monthDigits) || end <= 3 || !Before(p, end, kNen)) return false;
  } else {  // <year part><sep><month>[<sep><day>]
    int last = 0;
    std::uint8_t lastDigits = 0;
    if (!TakeNumber(p, end, last, lastDigits) || end < 2) return false;
    const unsigned char sep = p[end - 1];
    if (sep != '/' && sep != '-' && sep != '.') return false;
    std::size_t month = end - 1;
    if (TakeNumber(p, month, shape.month, monthDigits) && month >= 2 && p[month - 1] == sep) {
      if (last == 0) return false;  // day 0: never a day, and no year-month
      shape.day = last;
      dayDigits = lastDigits;
      end = month;
    } else {
      shape.month = last;
      monthDigits = lastDigits;
    }
  }
  shape.keyLength = end;
  shape.digits = static_cast<std::uint8_t>(monthDigits << 2 | dayDigits);
  return true;
}

template <bool kPadded>
std::size_t TDateShapes::Look(std::string_view key, bool yearMonth, bool& found) const {
  found = false;
  if (entries_.empty()) return kNone;
  const std::size_t mask = entries_.size() - 1;
  std::size_t i = ((kPadded ? HashTextPadded(key) : HashText(key)) ^ (yearMonth ? kYearMonthSeed : 0)) & mask;
  // An entry's key has kPaddedBytes readable: its 24 bytes.
  static_assert(kMaxKeyBytes >= kPaddedBytes);
  for (std::size_t probe = 0; probe < kProbes; ++probe, i = (i + 1) & mask) {
    const TEntry& entry = entries_[i];
    if (entry.keyLength == 0) return i;
    if (entry.yearMonth == yearMonth && entry.keyLength == key.size() &&
        (kPadded ? SameBytesPadded(entry.key, key.data(), key.size())
                 : SameBytes(entry.key, key.data(), key.size()))) {
      found = true;
      return i;
    }
  }
  return kNone;
}

template <bool kPadded>
const TDateShapes::TAnswer* TDateShapes::Find(const TDateShape& shape) const {
  if (shape.month < 1 || shape.month > 12) return nullptr;
  bool found;
  const std::size_t at = Look<kPadded>(shape.Key(), shape.day == 0, found);
  if (!found) return nullptr;
  const TEntry& entry = entries_[at];
  if (!(entry.read >> shape.digits & 1)) return nullptr;
  const bool yearMonth = shape.day == 0;
  for (std::size_t s = 0; s < entry.spans; ++s) {
    const TSpan& span = entry.span[s];
    // The day, or the first and last days of the month.
    const int length = lengths_[span.lengths][shape.month - 1];
    const int first = shape.month * 32 + (yearMonth ? 1 : shape.day);
    const int last = shape.month * 32 + (yearMonth ? length : shape.day);
    if (shape.day <= length && span.from <= first && last <= span.to) return &answers_[span.answer];
  }
  return nullptr;
}

template const TDateShapes::TAnswer* TDateShapes::Find<false>(const TDateShape&) const;
template const TDateShapes::TAnswer* TDateShapes::Find<true>(const TDateShape&) const;

void TDateShapes::Forget() {
  entries_.assign(kFirstEntries, TEntry{});
  if (text_ == nullptr) text_.reset(new char[kTextBytes]());
  textUsed_ = 0;
  answers_.clear();
  answerAt_.clear();
  monthCells_.clear();
  dayCells_.clear();
  used_ = 0;
}

bool TDateShapes::Grow() {
  if (entries_.size() >= 2 * kMaxShapes) return false;
  std::vector<TEntry> old(2 * entries_.size());
  old.swap(entries_);
  for (const TEntry& entry : old) {
    if (entry.keyLength == 0) continue;
    bool found;
    const std::size_t to = Look<false>({entry.key, entry.keyLength}, entry.yearMonth, found);
    if (to == kNone) {  // crowded after all: start again
      Forget();
      return true;
    }
    entries_[to] = entry;
  }
  return true;
}

namespace {

// The number written in ASCII digits that ends `text` before `end`,
// without a leading zero; `end` moves to its first digit.
bool TakeDecimal(std::string_view text, std::size_t& end, int& value) {
  std::size_t begin = end;
  while (begin > 0 && begin + 4 > end && IsAsciiDigit(text[begin - 1])) --begin;
  if (begin == end || (begin > 0 && IsAsciiDigit(text[begin - 1])) || text[begin] == '0') return false;
  value = 0;
  for (std::size_t i = begin; i < end; ++i) value = value * 10 + (text[i] - '0');
  end = begin;
  return true;
}

// An answer's texts while it is made.
struct TAnswerTexts {
  std::string line;
  bool whole = false;
  std::string beforeMonth, afterMonth, afterDay;
};

// The whole answer line cut around its last numbers, the month's and the
// day's (a year-month's month alone): false unless they are the reading's.
bool CutWhole(std::string_view whole, const TReading& reading, TAnswerTexts& answer) {
  std::size_t end = whole.size();
  while (end > 0 && !IsAsciiDigit(whole[end - 1])) --end;
  std::size_t dayEnd = end, dayBegin = end;
  int number = 0;
  const bool date = reading.form == rfDate;
  if (date) {
    if (!TakeDecimal(whole, dayBegin, number) || number != reading.day) return false;
    end = dayBegin;
    while (end > 0 && !IsAsciiDigit(whole[end - 1])) --end;
  }
  const std::size_t monthEnd = end;
  std::size_t monthBegin = end;
  if (!TakeDecimal(whole, monthBegin, number) || number != reading.month) return false;
  answer.beforeMonth.assign(whole.substr(0, monthBegin));
  answer.afterMonth.assign(date ? whole.substr(monthEnd, dayBegin - monthEnd) : whole.substr(monthEnd));
  answer.afterDay.assign(date ? whole.substr(dayEnd) : std::string_view());
  // The cells take a number and the text after it.
  answer.whole = answer.afterMonth.size() + 2 < TDateShapes::kCell &&
                 answer.afterDay.size() + 2 < TDateShapes::kCell;
  return answer.whole;
}

}  // namespace

void TDateShapes::Remember(const TDateShape& shape, const TReading& reading, std::string_view line,
                           std::string_view wholeLine) {
  // Spans within one year of the Gregorian calendar, every day of its
  // months there (1582 lost ten days of October).
  if (reading.form != (shape.day == 0 ? rfYearMonth : rfDate) || reading.sameFrom == 0 ||
      reading.sameTo < reading.sameFrom || reading.leap || reading.month != shape.month ||
      (shape.day != 0 && reading.day != shape.day) || line.size() > kMaxLineBytes ||
      wholeLine.size() > kMaxLineBytes ||
      shape.keyLength > kMaxKeyBytes)
    return;
  int fromYear = 0, toYear = 0, fromMonth = 0, toMonth = 0, fromDay = 0, toDay = 0;
  DayToWestern(reading.sameFrom, fromYear, fromMonth, fromDay);
  DayToWestern(reading.sameTo, toYear, toMonth, toDay);
  if (fromYear != toYear || fromYear <= 1582) return;
  if (entries_.empty()) Forget();
  // Room for its texts.
  if (answers_.size() == kMaxAnswers ||
      textUsed_ + line.size() + wholeLine.size() + kMonthCells + kDayCells + kPadding > kTextBytes)
    Forget();
  bool found;
  std::size_t at = Look<false>(shape.Key(), shape.day == 0, found);
  if (!found) {
    if (2 * (used_ + 1) > entries_.size() || at == kNone) {
      if (!Grow()) Forget();
      at = Look<false>(shape.Key(), shape.day == 0, found);
      if (at == kNone) return;  // its entries are taken by other shapes
    }
    TEntry& fresh = entries_[at];
    std::memcpy(fresh.key, shape.line.data(), shape.keyLength);
    fresh.keyLength = static_cast<std::uint8_t>(shape.keyLength);
    fresh.yearMonth = shape.day == 0;
    ++used_;
  }
  TEntry* const entry = &entries_[at];
  // The reading's days are the year part's: the same for every digits.
  const std::uint16_t from = static_cast<std::uint16_t>(fromMonth * 32 + fromDay);
  const std::uint16_t to = static_cast<std::uint16_t>(toMonth * 32 + toDay);
  for (std::size_t i = 0; i < entry->spans; ++i) {
    if (entry->span[i].from == from && entry->span[i].to == to) {
      entry->read |= static_cast<std::uint16_t>(1u << shape.digits);
      return;
    }
  }
  if (entry->spans == kSpans) return;
  entry->read |= static_cast<std::uint16_t>(1u << shape.digits);
  std::array<std::uint8_t, 12> lengths;
  for (int m = 1; m <= 12; ++m) lengths[m - 1] = static_cast<std::uint8_t>(DaysInMonth(fromYear, m));
  std::size_t l = 0;
  while (l < lengths_.size() && lengths_[l] != lengths) ++l;
  if (l == lengths_.size()) lengths_.push_back(lengths);
  TAnswerTexts answer;
  answer.line.assign(line);
  if (!wholeLine.empty()) CutWhole(wholeLine, reading, answer);
  // The answer's bytes, each part behind its length.
  std::string bytes;
  for (const std::string_view part : {reading.year.view(), std::string_view(answer.line),
                                      std::string_view(answer.whole ? "w" : ""),
                                      std::string_view(answer.beforeMonth),
                                      std::string_view(answer.afterMonth),
                                      std::string_view(answer.afterDay)}) {
    bytes += static_cast<char>(part.size());
    bytes += part;
  }
  const auto [known, added] =
      answerAt_.try_emplace(std::move(bytes), static_cast<std::uint16_t>(answers_.size()));
  if (added) {
    const auto hold = [this](std::string_view text) {
      char* const at = text_.get() + textUsed_;
      std::memcpy(at, text.data(), text.size());
      textUsed_ += text.size();
      return std::string_view(at, text.size());
    };
    // Cells of every number 0 to count - 1 and the text after it.
    const auto cells = [&](std::unordered_map<std::string, const char*>& made, std::size_t count,
                           const std::string& after) {
      const auto [at, fresh] = made.try_emplace(after, nullptr);
      if (fresh) {
        char* const first = text_.get() + textUsed_;
        for (std::size_t i = 0; i < count; ++i) {
          const std::string text = std::to_string(i) + after;
          char* const cell = first + i * kCell;
          cell[0] = static_cast<char>(text.size());
          std::memcpy(cell + 1, text.data(), text.size());
        }
        textUsed_ += count * kCell;
        at->second = first;
      }
      return at->second;
    };
    TAnswer held;
    held.line = hold(answer.line);
    if (answer.whole) {
      held.beforeMonth = hold(answer.beforeMonth);
      held.months = cells(monthCells_, 13, answer.afterMonth);
      if (shape.day != 0) held.days = cells(dayCells_, 32, answer.afterDay);
    }
    answers_.push_back(held);
  }
  const std::size_t a = known->second;
  entry->span[entry->spans++] = {from, to, static_cast<std::uint8_t>(l), static_cast<std::uint16_t>(a)};
}

}  // namespace horone
