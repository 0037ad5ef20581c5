#include "Reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

#include "Cp932.h"

namespace horone {

namespace {

// A code page 932 character: its byte, or lead byte << 8 | trail byte.
using TChar = std::uint16_t;

TChar CharOf(std::string_view cp932) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(cp932[i]); };
  return cp932.size() == 1 ? byte(0) : static_cast<TChar>(byte(0) << 8 | byte(1));
}

TChar Code(const char* utf8) { return CharOf(EncodeCp932(utf8)); }

// The characters the reader knows, in code page 932.
struct TSymbols {
  TChar ideographicSpace = Code("　"), fullStop = Code("．"), fullSlash = Code("／"),
        fullHyphen = Code("－");
  TChar nen = Code("年"), tsuki = Code("月"), hi = Code("日"), doChar = Code("度");
  TChar sei = Code("西"), reki = Code("暦");
  TChar ten = Code("十"), hundred = Code("百"), thousand = Code("千");
  std::array<TChar, 10> kanjiDigits = {Code("〇"), Code("一"), Code("二"), Code("三"),
                                       Code("四"), Code("五"), Code("六"), Code("七"),
                                       Code("八"), Code("九")};
  TChar maru = Code("○");  // also zero
  std::string nenBytes = EncodeCp932("年"), tsukiBytes = EncodeCp932("月"),
              hiBytes = EncodeCp932("日"), doBytes = EncodeCp932("度");
};

const TSymbols& Symbols() {
  static const TSymbols symbols;
  return symbols;
}

bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsTrail(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// ０-９ are 82 4F-82 58; Ａ-Ｚ 82 60-82 79, ａ-ｚ 82 81-82 9A.
int AsciiDigit(TChar c) { return c >= '0' && c <= '9' ? c - '0' : -1; }
int WideDigit(TChar c) { return c >= 0x824F && c <= 0x8258 ? c - 0x824F : -1; }
int KanjiDigit(TChar c) {
  if (c < 0x8100) return -1;  // a single byte
  const TSymbols& s = Symbols();
  if (c == s.maru) return 0;
  const auto at = std::find(s.kanjiDigits.begin(), s.kanjiDigits.end(), c);
  return at == s.kanjiDigits.end() ? -1 : static_cast<int>(at - s.kanjiDigits.begin());
}
bool IsLatin(TChar c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x8260 && c <= 0x8279) ||
         (c >= 0x8281 && c <= 0x829A);
}
bool IsSeparator(TChar c) {
  if (c < 0x8100) return c == '/' || c == '.' || c == '-';
  const TSymbols& s = Symbols();
  return c == s.fullSlash || c == s.fullStop || c == s.fullHyphen;
}

// A run of characters of the text.
struct TSpan {
  const TChar* p = nullptr;
  std::size_t n = 0;
  TChar operator[](std::size_t i) const { return p[i]; }
  TSpan Sub(std::size_t from, std::size_t count = SIZE_MAX) const {
    return {p + from, std::min(count, n - from)};
  }
};

// The code page 932 bytes of a run of characters.
class TBytes {
 public:
  explicit TBytes(TSpan span) {
    for (std::size_t i = 0; i < span.n; ++i) {
      if (span[i] > 0xFF) bytes_[n_++] = static_cast<char>(span[i] >> 8);
      bytes_[n_++] = static_cast<char>(span[i] & 0xFF);
    }
  }
  std::string_view view() const { return {bytes_.data(), n_}; }

 private:
  std::array<char, 2 * kMaxReadBytes> bytes_;
  std::size_t n_ = 0;
};

// A number in ASCII digits, without a string of its own.
class TDigits {
 public:
  explicit TDigits(int value) : end_(std::to_chars(bytes_, bytes_ + sizeof bytes_, value).ptr) {}
  std::string_view view() const { return {bytes_, static_cast<std::size_t>(end_ - bytes_)}; }

 private:
  char bytes_[12];
  char* end_;
};

// Whether every character is a digit of Digit's script; `value` receives
// the number they write (its first nine digits).
template <int (*Digit)(TChar)>
bool AllDigitsOf(TSpan s, int& value) {
  value = 0;
  for (std::size_t i = 0; i < s.n; ++i) {
    const int d = Digit(s[i]);
    if (d < 0) return false;
    if (i < 9) value = value * 10 + d;
  }
  return true;
}

// A number in one script: digits (ASCII, full width or kanji, at most
// `maxDigits`, no leading zero unless `leadingZero`), or kanji with place
// values (二千十, 三十一) below 10000.
std::optional<int> ReadNumber(TSpan s, std::size_t maxDigits, bool leadingZero) {
  if (s.n == 0) return std::nullopt;
  // The scripts share no character: the first one's script is the only
  // one all of them can be in.
  int value = 0, first = AsciiDigit(s[0]);
  bool digits = false, kanji = false;
  if (first >= 0) {
    digits = AllDigitsOf<AsciiDigit>(s, value);
  } else if ((first = WideDigit(s[0])) >= 0) {
    digits = AllDigitsOf<WideDigit>(s, value);
  } else if ((first = KanjiDigit(s[0])) >= 0) {
    kanji = true;
    digits = AllDigitsOf<KanjiDigit>(s, value);
  }
  if (digits) {
    if (s.n > maxDigits || (!leadingZero && s.n > 1 && first == 0)) return std::nullopt;
    return value;
  }
  // Place values: each unit at most once, larger first, its multiplier
  // 二 to 九 (or 一 before 千) or none; then a last digit. So they begin
  // with a kanji digit or a unit.
  const TSymbols& sym = Symbols();
  if (!kanji && s[0] != sym.thousand && s[0] != sym.hundred && s[0] != sym.ten)
    return std::nullopt;
  const std::pair<TChar, int> units[] = {{sym.thousand, 1000}, {sym.hundred, 100}, {sym.ten, 10}};
  value = 0;
  std::size_t i = 0;
  bool unitSeen = false;
  for (const auto& [unit, size] : units) {
    int multiplier = 1;
    std::size_t j = i;
    if (j < s.n && KanjiDigit(s[j]) > 0 && j + 1 < s.n && s[j + 1] == unit) {
      multiplier = KanjiDigit(s[j]);
      if (multiplier == 1 && size != 1000) return std::nullopt;
      ++j;
    }
    if (j < s.n && s[j] == unit) {
      value += multiplier * size;
      i = j + 1;
      unitSeen = true;
    }
  }
  if (!unitSeen) return std::nullopt;
  if (i < s.n && KanjiDigit(s[i]) > 0) value += KanjiDigit(s[i++]);
  if (i != s.n) return std::nullopt;
  return value;
}

// A Western year as written: an optional 西暦, then digits or kanji.
std::optional<int> ReadWesternYear(TSpan s) {
  if (s.n > 2 && s[0] > 0xFF) {  // 西暦 is two double-byte characters
    const TSymbols& sym = Symbols();
    if (s[0] == sym.sei && s[1] == sym.reki) s = s.Sub(2);
  }
  const std::optional<int> year = ReadNumber(s, 4, false);
  if (!year || *year < 1) return std::nullopt;
  return year;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The count of an era year "<name><digits>", or nullopt.
std::optional<int> CountIn(std::string_view eraYear, std::string_view name) {
  if (!eraYear.starts_with(name)) return std::nullopt;
  const std::string_view count = eraYear.substr(name.size());
  if (!AllDigits(count) || count.size() > 3) return std::nullopt;
  int n = 0;
  for (const char c : count) n = n * 10 + (c - '0');
  return n;
}

// A year part resolved through the tables.
struct TYear {
  bool western = false;  // written in the Western count
  int number = 0;        // the Western year
  TResultText answer;    // the tables' answer for it
};

TLookupStatus ResolveYear(TSpan part, TYearLookup& tables, TYear& year) {
  if (const std::optional<int> western = ReadWesternYear(part)) {
    const TLookupStatus status = tables.Lookup(TDigits(*western).view(), year.answer);
    if (status != lsFound) return status;
    if (AllDigits(year.answer.view())) return lsNotFound;
    year.western = true;
    year.number = *western;
    return lsFound;
  }
  const TLookupStatus status = tables.Lookup(TBytes(part).view(), year.answer);
  if (status != lsFound) return status;
  const std::string_view answer = year.answer.view();
  if (!AllDigits(answer) || answer.size() > 4) return lsNotFound;
  year.western = false;
  year.number = 0;
  for (const char c : answer) year.number = year.number * 10 + (c - '0');
  return lsFound;
}

// The era year of a Western year on a day of it (the day's era from the
// era days), as the tables write it: the tables' year when they give that
// era, otherwise the year after the era's count at the end of the year
// before (or its first year), which the era-year table must give back as
// this year.
TLookupStatus EraYearOn(const TDay& day, const TEraDays::TEra& era, const TYear& year,
                        TYearLookup& tables, TResultText& eraYear) {
  if (CountIn(year.answer.view(), era.name)) {
    eraYear = year.answer;
    return lsFound;
  }
  int count = 0;
  TResultText before;
  const TLookupStatus status = tables.Lookup(TDigits(day.year - 1).view(), before);
  if (status == lsTableMissing) return status;
  if (const std::optional<int> last = status == lsFound ? CountIn(before.view(), era.name) : std::nullopt)
    count = *last + 1;
  else if (era.first.year == day.year)
    count = 1;
  else
    return lsNotFound;
  std::string text = era.name;
  text += TDigits(count).view();
  TResultText back;
  const TLookupStatus confirmed = tables.Lookup(text, back);
  if (confirmed != lsFound) return confirmed;
  if (back.view() != TDigits(day.year).view()) return lsNotFound;
  eraYear.Assign(text);
  return lsFound;
}

TLookupStatus ReadDate(TSpan yearPart, TReadForm form, int month, int dayOfMonth,
                       TYearLookup& tables, TReading& reading) {
  TYear year;
  if (const TLookupStatus status = ResolveYear(yearPart, tables, year); status != lsFound)
    return status;
  // The day that decides the era, and the first day the form covers.
  TDay decides{year.number, month, dayOfMonth}, first = decides;
  if (form == rfYearMonth) {
    decides.day = DaysInMonth(year.number, month);
    first.day = 1;
  } else if (form == rfFiscalYear) {
    decides = {year.number, 12, 31};
    first = {year.number, 4, 1};
  }
  if (!IsDay(decides) || (first != decides && !IsDay(first))) return lsNotFound;
  const TEraDays* days = tables.EraDays();
  if (days == nullptr || first < days->FirstDay()) return lsNotFound;

  TResultText other;
  if (!year.western) {
    other = year.answer;
  } else if (form == rfFiscalYear) {
    other = year.answer;  // the era at the end of its first Western year
  } else {
    const TEraDays::TEra* era = days->EraOn(decides);
    if (const TLookupStatus status = EraYearOn(decides, *era, year, tables, other); status != lsFound)
      return status;
  }
  reading.form = form;
  reading.year = other;
  reading.month = month;
  reading.day = dayOfMonth;
  return lsFound;
}

TLookupStatus ReadYear(std::string_view text, TSpan all, TSpan year, TYearLookup& tables,
                       TReading& reading) {
  reading.form = rfYear;
  TLookupStatus status = lsNotFound;
  // The text without its blanks and dots, then without 年, then a Western
  // year with place values.
  if (const TBytes cleaned(all); cleaned.view() != text)
    status = tables.Lookup(cleaned.view(), reading.year);
  if (status == lsNotFound && year.n != all.n) status = tables.Lookup(TBytes(year).view(), reading.year);
  if (status == lsNotFound) {
    // A Western year in digits was looked up as written.
    const std::optional<int> western = ReadWesternYear(year);
    if (western) {
      const TDigits digits(*western);
      if (digits.view() != text) status = tables.Lookup(digits.view(), reading.year);
    }
  }
  return status;
}

}  // namespace

std::string WholeText(const TReading& reading) {
  const TSymbols& sym = Symbols();
  std::string whole(reading.year.view());
  if (reading.form == rfYear) return whole;
  whole += sym.nenBytes;
  if (reading.form == rfFiscalYear) return whole += sym.doBytes;
  whole += TDigits(reading.month).view();
  whole += sym.tsukiBytes;
  if (reading.form == rfDate) {
    whole += TDigits(reading.day).view();
    whole += sym.hiBytes;
  }
  return whole;
}

TLookupStatus ReadYearText(std::string_view text, TYearLookup& tables, TReading& reading) {
  if (text.empty() || text.size() > kMaxReadBytes) return lsNotFound;
  const TSymbols& sym = Symbols();

  // The characters without blanks, and without a full stop after an
  // initial (H.22) or at the end (H22.).
  std::array<TChar, kMaxReadBytes> chars;
  std::size_t n = 0;
  TChar previous = 0;
  bool endsInStop = false;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i++]);
    TChar ch = c;
    bool stop = false;
    if (c < 0x80) {
      if (c == ' ' || c == '\t') continue;
      stop = c == '.';
    } else {
      if (IsLead(c) && i < text.size() && IsTrail(static_cast<unsigned char>(text[i])))
        ch = static_cast<TChar>(c << 8 | static_cast<unsigned char>(text[i++]));
      if (ch == sym.ideographicSpace) continue;
      stop = ch == sym.fullStop;
    }
    const bool afterInitial = stop && IsLatin(previous);
    previous = ch;
    endsInStop = stop && !afterInitial;
    if (!afterInitial) chars[n++] = ch;
  }
  if (endsInStop) --n;
  const TSpan all{chars.data(), n};
  if (all.n == 0) return lsNotFound;

  // 年 followed by 度, or by a month and a day.
  const std::size_t nen = std::find(all.p, all.p + all.n, sym.nen) - all.p;
  if (nen + 1 < all.n) {
    const TSpan year = all.Sub(0, nen), rest = all.Sub(nen + 1);
    if (rest.n == 1 && rest[0] == sym.doChar) return ReadDate(year, rfFiscalYear, 4, 1, tables, reading);
    const std::size_t tsuki = std::find(rest.p, rest.p + rest.n, sym.tsuki) - rest.p;
    if (tsuki == rest.n) return lsNotFound;
    const std::optional<int> month = ReadNumber(rest.Sub(0, tsuki), 2, true);
    if (!month) return lsNotFound;
    if (tsuki + 1 == rest.n) return ReadDate(year, rfYearMonth, *month, 1, tables, reading);
    const TSpan day = rest.Sub(tsuki + 1);
    if (day[day.n - 1] != sym.hi) return lsNotFound;
    const std::optional<int> dayOfMonth = ReadNumber(day.Sub(0, day.n - 1), 2, true);
    if (!dayOfMonth) return lsNotFound;
    return ReadDate(year, rfDate, *month, *dayOfMonth, tables, reading);
  }

  // Parts between one kind of separator: year and month, or year, month
  // and day.
  const TChar* separator = std::find_if(all.p, all.p + all.n, IsSeparator);
  if (separator != all.p + all.n) {
    std::array<TSpan, 3> parts;
    std::size_t count = 0, from = 0;
    for (std::size_t i = separator - all.p; i <= all.n; ++i) {  // none before the first
      if (i < all.n && !IsSeparator(all[i])) continue;
      if (i < all.n && all[i] != *separator) return lsNotFound;
      if (count == parts.size() || i == from) return lsNotFound;
      parts[count++] = all.Sub(from, i - from);
      from = i + 1;
    }
    if (count < 2) return lsNotFound;
    const std::optional<int> month = ReadNumber(parts[1], 2, true);
    if (!month) return lsNotFound;
    if (count == 2) return ReadDate(parts[0], rfYearMonth, *month, 1, tables, reading);
    const std::optional<int> dayOfMonth = ReadNumber(parts[2], 2, true);
    if (!dayOfMonth) return lsNotFound;
    return ReadDate(parts[0], rfDate, *month, *dayOfMonth, tables, reading);
  }

  return ReadYear(text, all, all.Sub(0, nen), tables, reading);
}

}  // namespace horone
