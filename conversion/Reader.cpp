#include "Reader.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <optional>

#include "Characters.h"
#include "Cp932.h"

namespace horone {

namespace {

// ---------------------------------------------------------------------------
// Characters

// A code page 932 character: its byte, or lead byte << 8 | trail byte.
using TChar = std::uint16_t;

TChar CharOf(std::string_view cp932) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(cp932[i]); };
  return cp932.size() == 1 ? byte(0) : static_cast<TChar>(byte(0) << 8 | byte(1));
}

TChar Code(const char* utf8) { return CharOf(EncodeCp932(utf8)); }

// The characters the reader knows, in code page 932.
struct TSymbols {
  TChar ideographicSpace = Code("　"), fullStop = Code("．"), fullSlash = Code("／");
  std::array<TChar, 4> hyphens = {Code("－"), Code("‐"), Code("ー"), Code("ｰ")};
  TChar nen = Code("年"), tsuki = Code("月"), hi = Code("日"), doChar = Code("度");
  TChar uru = Code("閏"), saku = Code("朔"), misoka = Code("晦");
  TChar sei = Code("西"), reki = Code("暦");
  TChar ten = Code(kKanjiNumerals.ten), hundred = Code(kKanjiNumerals.hundred),
        thousand = Code(kKanjiNumerals.thousand), twenty = Code(kKanjiNumerals.twenty),
        thirty = Code(kKanjiNumerals.thirty), gan = Code(kKanjiNumerals.gan),
        maru = Code(kKanjiNumerals.maru);
  std::array<TChar, 10> kanjiDigits = [] {
    std::array<TChar, 10> codes{};
    for (int d = 0; d < 10; ++d) codes[d] = Code(kKanjiNumerals.digits[d]);
    return codes;
  }();
  TChar open = Code("（"), close = Code("）"), you = Code("曜");
  // Sunday to Saturday.
  std::array<TChar, 7> weekdays = {Code("日"), Code("月"), Code("火"), Code("水"),
                                   Code("木"), Code("金"), Code("土")};
  std::string nenBytes = EncodeCp932("年"), tsukiBytes = EncodeCp932("月"),
              hiBytes = EncodeCp932("日"), doBytes = EncodeCp932("度"),
              uruBytes = EncodeCp932("閏");

  // What each character is to a number or a date, by its code: the digit
  // it writes plus one (0 for none), and the flags below.
  enum : std::uint8_t { kUnit = 0x10, kSlash = 0x20, kStop = 0x40, kHyphen = 0x80 };
  std::array<std::uint8_t, 0x10000> classes = [this] {
    std::array<std::uint8_t, 0x10000> c{};
    for (int d = 0; d < 10; ++d) {
      c['0' + d] = c[0x824F + d] = static_cast<std::uint8_t>(d + 1);
      c[kanjiDigits[d]] = static_cast<std::uint8_t>(d + 1);
    }
    c[maru] = 1;
    for (const TChar u : {ten, hundred, thousand, twenty, thirty}) c[u] |= kUnit;
    c['/'] = c[fullSlash] = kSlash;
    c['.'] = c[fullStop] = kStop;
    c['-'] = kHyphen;
    for (const TChar h : hyphens) c[h] = kHyphen;
    return c;
  }();
};

const TSymbols& MakeSymbols() {
  static const TSymbols made;  // made once, whichever thread comes first
  return made;
}

// Made at the first use; each use after costs a load (a plain one: every
// thread stores the same address).
std::atomic<const TSymbols*> symbols{nullptr};
inline const TSymbols& Symbols() {
  const TSymbols* s = symbols.load(std::memory_order_acquire);
  if (s == nullptr) [[unlikely]] {
    s = &MakeSymbols();
    symbols.store(s, std::memory_order_release);
  }
  return *s;
}

// ０-９ are 82 4F-82 58; Ａ-Ｚ 82 60-82 79, ａ-ｚ 82 81-82 9A.
int AsciiDigit(TChar c) { return c >= '0' && c <= '9' ? c - '0' : -1; }
int WideDigit(TChar c) { return c >= 0x824F && c <= 0x8258 ? c - 0x824F : -1; }
int KanjiDigit(TChar c) {
  if (c < 0x8100 || WideDigit(c) >= 0) return -1;  // a single byte, or full width
  return (Symbols().classes[c] & 0x0F) - 1;
}
bool IsUnit(TChar c) { return Symbols().classes[c] & TSymbols::kUnit; }
// A character that can stand in a number.
bool IsNumeral(TChar c) { return Symbols().classes[c] & (0x0F | TSymbols::kUnit); }
bool IsLatin(TChar c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x8260 && c <= 0x8279) ||
         (c >= 0x8281 && c <= 0x829A);
}

// The kinds of separator between the parts of a date; none for any other
// character.
enum TSeparator { spNone, spSlash, spStop, spHyphen };
TSeparator SeparatorOf(TChar c) {
  const std::uint8_t k = Symbols().classes[c];
  if (k & TSymbols::kSlash) return spSlash;
  if (k & TSymbols::kStop) return spStop;
  return k & TSymbols::kHyphen ? spHyphen : spNone;
}

// A run of characters of the text.
struct TSpan {
  const TChar* p = nullptr;
  std::size_t n = 0;
  TChar operator[](std::size_t i) const { return p[i]; }
  TChar Last() const { return p[n - 1]; }
  TSpan Sub(std::size_t from, std::size_t count = SIZE_MAX) const {
    return {p + from, std::min(count, n - from)};
  }
  std::size_t Find(TChar c) const { return std::find(p, p + n, c) - p; }
};

void SetBytes(TSpan span, TTextBytes& out) {
  out.length = 0;
  for (std::size_t i = 0; i < span.n; ++i) {
    if (span[i] > 0xFF) out.bytes[out.length++] = static_cast<char>(span[i] >> 8);
    out.bytes[out.length++] = static_cast<char>(span[i] & 0xFF);
  }
}

// A number in ASCII digits, without a string of its own.
class TDigits {
 public:
  explicit TDigits(int value) : end_(std::to_chars(bytes_, bytes_ + sizeof bytes_, value).ptr) {}
  std::string_view view() const { return {bytes_, static_cast<std::size_t>(end_ - bytes_)}; }

 private:
  char bytes_[12];
  char* end_;
};

// ---------------------------------------------------------------------------
// Lex

// The characters of the text without blanks, and without a full stop after
// an initial (H.22) or at the end (H22.). False when a blank stands between
// two characters of a number (7 10, 平成 1 2).
bool Lex(std::string_view text, std::array<TChar, kMaxReadBytes>& chars, TSpan& all) {
  const TSymbols& sym = Symbols();
  std::size_t n = 0;
  TChar previous = 0;
  bool endsInStop = false, blankSince = false;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i++]);
    TChar ch = c;
    bool stop = false;
    if (c < 0x80) {
      if (c == ' ' || c == '\t') {
        blankSince = true;
        continue;
      }
      stop = c == '.';
    } else {
      if (IsLeadByte(c) && i < text.size() && IsTrailByte(static_cast<unsigned char>(text[i])))
        ch = static_cast<TChar>(c << 8 | static_cast<unsigned char>(text[i++]));
      if (ch == sym.ideographicSpace) {
        blankSince = true;
        continue;
      }
      stop = ch == sym.fullStop;
    }
    if (blankSince && n > 0 && IsNumeral(chars[n - 1]) && IsNumeral(ch)) return false;
    blankSince = false;
    const bool afterInitial = stop && IsLatin(previous);
    previous = ch;
    endsInStop = stop && !afterInitial;
    if (!afterInitial) chars[n++] = ch;
  }
  if (endsInStop) --n;
  all = {chars.data(), n};
  return n > 0;
}

// ---------------------------------------------------------------------------
// Parse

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

enum TZeros { zrRefused, zrAllowed };  // a leading zero (04)

// The most digits of each number.
constexpr std::size_t kYearDigits = 4;   // a Western year
constexpr std::size_t kCountDigits = 3;  // an era's count of years
constexpr std::size_t kMonthDigits = 2;
constexpr std::size_t kDayDigits = 2;

// A number in one script: digits (ASCII, full width or kanji, at most
// `maxDigits`), or kanji with place values (二千十, 三十一, 廿八) below 10000.
std::optional<int> ReadNumber(TSpan s, std::size_t maxDigits, TZeros zeros) {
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
    if (s.n > maxDigits || (zeros == zrRefused && s.n > 1 && first == 0)) return std::nullopt;
    return value;
  }
  // Place values: each unit at most once, larger first, its multiplier
  // 二 to 九 (or 一 before 千) or none, 廿 and 卅 for the tens; then a last
  // digit. So they begin with a kanji digit or a unit.
  const TSymbols& sym = Symbols();
  if (!kanji && !IsUnit(s[0])) return std::nullopt;
  const std::pair<TChar, int> units[] = {{sym.thousand, 1000}, {sym.hundred, 100}, {sym.ten, 10}};
  value = 0;
  std::size_t i = 0;
  bool unitSeen = false;
  for (const auto& [unit, size] : units) {
    if (size == 10 && i < s.n && (s[i] == sym.twenty || s[i] == sym.thirty)) {
      value += s[i++] == sym.twenty ? 20 : 30;
      unitSeen = true;
      continue;
    }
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
int ReadWesternYear(TSpan s) {
  if (s.n > 2 && s[0] > 0xFF) {  // 西暦 is two double-byte characters
    const TSymbols& sym = Symbols();
    if (s[0] == sym.sei && s[1] == sym.reki) s = s.Sub(2);
  }
  const std::optional<int> year = ReadNumber(s, kYearDigits, zrRefused);
  return year && *year >= 1 ? *year : 0;
}

// The year part as a name and the count after it (平成22, H22, 寛永廿, 令和元).
void ReadEraYear(TSpan s, TParsedText& parsed) {
  if (s.n < 2) return;
  std::optional<int> count;
  std::size_t from = s.n - 1;
  if (s.Last() == Symbols().gan) {
    count = 1;
  } else {
    if (!IsNumeral(s.Last())) return;
    while (from > 0 && IsNumeral(s[from - 1])) --from;
    count = ReadNumber(s.Sub(from), kCountDigits, zrRefused);
  }
  if (from == 0 || !count || *count < 1) return;
  SetBytes(s.Sub(0, from), parsed.eraName);
  parsed.eraCount = *count;
}

// A weekday in brackets at the end: the text before it, or nullopt when
// the brackets hold no weekday.
std::optional<TSpan> StripWeekday(TSpan all, int& weekday) {
  const TSymbols& sym = Symbols();
  const auto isOpen = [&](TChar c) { return c == '(' || c == sym.open; };
  weekday = -1;
  if (all.Last() != ')' && all.Last() != sym.close) return all;
  std::size_t open = all.n - 1;
  while (open > 0 && !isOpen(all[open - 1])) --open;
  if (open == 0) return std::nullopt;
  const TSpan inside = all.Sub(open, all.n - 1 - open);
  if (inside.n == 0 || inside.n > 3) return std::nullopt;
  const auto day = std::find(sym.weekdays.begin(), sym.weekdays.end(), inside[0]);
  if (day == sym.weekdays.end()) return std::nullopt;
  if (inside.n >= 2 && inside[1] != sym.you) return std::nullopt;
  if (inside.n == 3 && inside[2] != sym.hi) return std::nullopt;
  weekday = static_cast<int>(day - sym.weekdays.begin());
  return all.Sub(0, open - 1);
}

// The day after 月: a number and 日, 朔日, 朔 or 晦日.
bool ParseDay(TSpan s, TParsedText& parsed) {
  const TSymbols& sym = Symbols();
  if (s.n == 0) return false;
  const bool endsInHi = s.Last() == sym.hi;
  if (s[0] == sym.saku && (s.n == 1 || (s.n == 2 && endsInHi))) {
    parsed.dayWord = dwFirst;
    return true;
  }
  if (s[0] == sym.misoka && s.n == 2 && endsInHi) {
    parsed.dayWord = dwLast;
    return true;
  }
  if (!endsInHi) return false;
  const std::optional<int> day = ReadNumber(s.Sub(0, s.n - 1), kDayDigits, zrAllowed);
  if (!day) return false;
  parsed.day = *day;
  return true;
}

// 年 and what follows it: 度, or a month and a day.
bool ParseAfterNen(TSpan rest, TParsedText& parsed) {
  const TSymbols& sym = Symbols();
  if (rest.n == 1 && rest[0] == sym.doChar) {
    parsed.form = rfFiscalYear;
    return true;
  }
  if (rest[0] == sym.uru) {
    parsed.leap = true;
    rest = rest.Sub(1);
  }
  const std::size_t tsuki = rest.Find(sym.tsuki);
  if (tsuki == rest.n) return false;
  const std::optional<int> month = ReadNumber(rest.Sub(0, tsuki), kMonthDigits, zrAllowed);
  if (!month) return false;
  parsed.month = *month;
  if (tsuki + 1 == rest.n) {
    parsed.form = rfYearMonth;
    return true;
  }
  parsed.form = rfDate;
  return ParseDay(rest.Sub(tsuki + 1), parsed);
}

// Parts between one kind of separator: year and month, or year, month and
// day.
bool ParseSeparated(TSpan all, std::size_t firstSeparator, TSpan& yearPart, TParsedText& parsed) {
  const TSeparator kind = SeparatorOf(all[firstSeparator]);
  std::array<TSpan, 3> parts;
  std::size_t count = 0, from = 0;
  for (std::size_t i = firstSeparator; i <= all.n; ++i) {  // none before the first
    const TSeparator separator = i < all.n ? SeparatorOf(all[i]) : kind;
    if (separator == spNone) continue;
    if (separator != kind) return false;
    if (count == parts.size() || i == from) return false;
    parts[count++] = all.Sub(from, i - from);
    from = i + 1;
  }
  if (count < 2) return false;
  const std::optional<int> month = ReadNumber(parts[1], kMonthDigits, zrAllowed);
  if (!month) return false;
  yearPart = parts[0];
  parsed.month = *month;
  if (count == 2) {
    parsed.form = rfYearMonth;
    return true;
  }
  const std::optional<int> day = ReadNumber(parts[2], kDayDigits, zrAllowed);
  if (!day) return false;
  parsed.form = rfDate;
  parsed.day = *day;
  return true;
}

// Eight digits of one script, YYYYMMDD.
bool ParseEightDigits(TSpan all, TSpan& yearPart, TParsedText& parsed) {
  int value = 0;
  if (all.n != 8 || !(AllDigitsOf<AsciiDigit>(all, value) || AllDigitsOf<WideDigit>(all, value)))
    return false;
  constexpr int kFirstYear = 1000, kLastYear = 2087;  // YYYY: four digits, no leading zero
  const int year = value / 10000;
  if (year < kFirstYear || year > kLastYear) return false;
  yearPart = all.Sub(0, kYearDigits);
  parsed.form = rfDate;
  parsed.month = value / 100 % 100;
  parsed.day = value % 100;
  return true;
}

bool ParseChars(TSpan all, TParsedText& parsed) {
  const TSymbols& sym = Symbols();
  SetBytes(all, parsed.whole);
  const std::optional<TSpan> beforeWeekday = StripWeekday(all, parsed.weekday);
  if (!beforeWeekday || beforeWeekday->n == 0) return false;
  const TSpan text = *beforeWeekday;

  TSpan yearPart;
  const std::size_t nen = text.Find(sym.nen);
  std::size_t separator = 0;
  while (separator < text.n && SeparatorOf(text[separator]) == spNone) ++separator;
  if (ParseEightDigits(text, yearPart, parsed)) {
    // YYYYMMDD
  } else if (nen + 1 < text.n) {
    yearPart = text.Sub(0, nen);
    if (!ParseAfterNen(text.Sub(nen + 1), parsed)) return false;
  } else if (separator < text.n) {
    if (!ParseSeparated(text, separator, yearPart, parsed)) return false;
  } else {
    parsed.form = rfYear;
    yearPart = text.Sub(0, nen);
  }
  if (parsed.weekday >= 0 && parsed.form != rfDate) return false;
  if (yearPart.n == 0) return false;
  SetBytes(yearPart, parsed.yearPart);
  parsed.western = ReadWesternYear(yearPart);
  if (parsed.western == 0) ReadEraYear(yearPart, parsed);
  return true;
}

// ---------------------------------------------------------------------------
// Resolve

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsAsciiDigit);
}

// The count of an era year "<name><digits>", or nullopt.
std::optional<int> CountIn(std::string_view eraYear, std::string_view name) {
  int n = 0;
  if (!eraYear.starts_with(name) || !ReadAsciiNumber(eraYear.substr(name.size()), kCountDigits, n))
    return std::nullopt;
  return n;
}

// A year part resolved through the tables.
struct TYear {
  bool western = false;  // written in the Western count
  int number = 0;        // the Western year (an era year: the lunisolar year
                         // it counts before 1873)
  TResultText answer;    // the tables' answer for it
};

TLookupStatus ResolveYear(const TParsedText& parsed, TYearLookup& tables, TYear& year) {
  if (parsed.western != 0) {
    const TLookupStatus status = tables.Lookup(TDigits(parsed.western).view(), year.answer);
    if (status != lsFound) return status;
    if (AllDigits(year.answer.view())) return lsNotFound;
    year.western = true;
    year.number = parsed.western;
    return lsFound;
  }
  TLookupStatus status = tables.Lookup(parsed.yearPart.view(), year.answer);
  if (status == lsNotFound && parsed.eraCount > 0) {
    // The count in ASCII digits (寛永廿 as 寛永20).
    std::string eraYear(parsed.eraName.view());
    eraYear += TDigits(parsed.eraCount).view();
    if (eraYear != parsed.yearPart.view()) status = tables.Lookup(eraYear, year.answer);
  }
  if (status != lsFound) return status;
  year.western = false;
  if (!ReadAsciiNumber(year.answer.view(), kYearDigits, year.number)) return lsNotFound;
  return lsFound;
}

// Whether the era year `text` is one the tables give back as `year`; when
// it is not and the tables do not hold the era at all, they are told.
TLookupStatus ConfirmEraYear(std::string_view text, int year, const TEraDays::TEra& era,
                             TYearLookup& tables) {
  TResultText back;
  const TLookupStatus confirmed = tables.Lookup(text, back);
  if (confirmed == lsTableMissing) return confirmed;
  if (confirmed == lsFound && back.view() == TDigits(year).view()) return lsFound;
  tables.EraInTables(era);
  return lsNotFound;
}

// The era year of a Western year on a day of it from 1873 (the day's era
// from the era days), as the tables write it: the tables' year when they
// give that era, otherwise the year after the era's count at the end of the
// year before (or its first year), which the era-year table must give back
// as this year.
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
    return tables.EraInTables(era), lsNotFound;
  std::string text = era.name;
  text += TDigits(count).view();
  if (const TLookupStatus confirmed = ConfirmEraYear(text, day.year, era, tables); confirmed != lsFound)
    return confirmed;
  eraYear.Assign(text);
  return lsFound;
}

bool WeekdayFits(const TParsedText& parsed, TDayNumber day) {
  return parsed.weekday < 0 || Weekday(day) == parsed.weekday;
}

// The day of the month written, in a month of `length` days.
int DayOfMonth(const TParsedText& parsed, int length) {
  switch (parsed.dayWord) {
    case dwFirst:
      return 1;
    case dwLast:
      return length;
    case dwNumber:
      break;
  }
  return parsed.day;
}

// A date in the Western count, or (with SetLunarDate) in the lunisolar one.
void SetDate(TReading& reading, std::string_view year, int month, int day) {
  reading.form = rfDate;
  reading.year.Assign(year);
  reading.month = month;
  reading.leap = false;
  reading.day = day;
}
void SetLunarDate(TReading& reading, std::string_view eraYear, const TLunarDate& date) {
  SetDate(reading, eraYear, date.month, date.day);
  reading.leap = date.leap;
}

// A Western day before 1873: its era year from the era days and the month
// table, confirmed by the tables.
TLookupStatus ReadOldWesternDay(TDayNumber day, const TParsedText& parsed, const TEraDays& days,
                                TYearLookup& tables, TReading& reading) {
  const TMonthTable* months = tables.MonthTable();
  TLunarDate lunar, eraStart;
  if (months == nullptr || !months->DateOf(day, lunar)) return lsNotFound;
  const TEraDays::TEra* era = days.EraOn(day);
  if (era == nullptr || era->name.empty()) return lsNotFound;
  if (!months->DateOf(era->countFrom, eraStart)) return lsNotFound;
  std::string text = era->name;
  text += TDigits(lunar.year - eraStart.year + 1).view();
  if (const TLookupStatus confirmed = ConfirmEraYear(text, lunar.year, *era, tables); confirmed != lsFound)
    return confirmed;
  if (!WeekdayFits(parsed, day)) return lsNotFound;
  SetLunarDate(reading, text, lunar);
  return lsFound;
}

// An era date in a lunisolar year (`year`, the Western year it began in):
// its Western day from the month table.
TLookupStatus ReadOldEraDate(int year, const TParsedText& parsed, TYearLookup& tables,
                             TReading& reading) {
  const TMonthTable* months = tables.MonthTable();
  if (months == nullptr) return lsNotFound;
  TLunarDate lunar{year, parsed.month, parsed.leap, 0};
  lunar.day = DayOfMonth(parsed, months->MonthLength(year, parsed.month, parsed.leap));
  TDayNumber day = 0;
  if (!months->DayOf(lunar, day) || !WeekdayFits(parsed, day)) return lsNotFound;
  TDay western = DayOf(day);
  SetDate(reading, TDigits(western.year).view(), western.month, western.day);
  return lsFound;
}

TLookupStatus ResolveDate(const TParsedText& parsed, TYearLookup& tables, TReading& reading) {
  TYear year;
  const TEraDays* days = nullptr;
  if (parsed.western != 0 && parsed.form == rfDate && (days = tables.EraDays()) != nullptr &&
      parsed.western < days->FirstDay().year) {
    // A Western day before 1873: the tables confirm the era year it gives
    // (ReadOldWesternDay), which its Western year could not tell.
    year.western = true;
    year.number = parsed.western;
  } else {
    if (const TLookupStatus status = ResolveYear(parsed, tables, year); status != lsFound)
      return status;
    days = tables.EraDays();
  }
  if (days == nullptr) return lsNotFound;
  const TDay gregorian = days->FirstDay();  // the first day of the Gregorian count
  const TReadForm form = parsed.form;
  if (!year.western && year.number < gregorian.year) {
    // Before 1873 only a day is read: a lunisolar month is no Western one.
    return form == rfDate ? ReadOldEraDate(year.number, parsed, tables, reading) : lsNotFound;
  }
  if (parsed.leap) return lsNotFound;

  // The day that decides the era, and the first day the form covers.
  const int month = parsed.month;
  TDay decides{year.number, month, DayOfMonth(parsed, DaysInMonth(year.number, month))};
  TDay first = decides;
  if (form == rfYearMonth) {
    decides.day = DaysInMonth(year.number, month);
    first.day = 1;
  } else if (form == rfFiscalYear) {
    decides = {year.number, 12, 31};
    first = {year.number, 4, 1};
  }
  if (!IsDay(decides) || (first != decides && !IsDay(first))) return lsNotFound;
  if (first < gregorian) {
    if (form != rfDate || !year.western) return lsNotFound;
    return ReadOldWesternDay(DayNumber(decides), parsed, *days, tables, reading);
  }
  const TDayNumber day = DayNumber(decides);
  if (form == rfDate && !WeekdayFits(parsed, day)) return lsNotFound;

  TResultText other;
  // The days of the year that read as this one: the whole year from the
  // Gregorian count on for an era year, the days of its era for a Western
  // one (the era year of a Western day depends on nothing else).
  TDayNumber sameFrom = std::max(DayNumber({year.number, 1, 1}), days->GregorianStart());
  TDayNumber sameTo = DayNumber({year.number, 12, 31});
  if (!year.western) {
    other = year.answer;
  } else if (form == rfFiscalYear) {
    other = year.answer;  // the era at the end of its first Western year
  } else {
    const TEraDays::TEra* era = days->EraOn(decides);
    if (era == nullptr) return lsNotFound;
    if (const TLookupStatus status = EraYearOn(decides, *era, year, tables, other); status != lsFound)
      return status;
    TDayNumber eraFrom = 0, eraUntil = 0;
    days->EraSpan(day, eraFrom, eraUntil);
    sameFrom = std::max(sameFrom, eraFrom);
    sameTo = std::min(sameTo, eraUntil - 1);
  }
  if ((form == rfDate && parsed.dayWord == dwNumber && parsed.weekday < 0) || form == rfYearMonth) {
    reading.sameFrom = sameFrom;
    reading.sameTo = sameTo;
  }
  reading.form = form;
  reading.year = other;
  reading.month = form == rfFiscalYear ? 4 : month;
  reading.leap = false;
  reading.day = form == rfDate ? decides.day : 1;
  return lsFound;
}

// A plain year: the text without its blanks and dots, then without 年,
// then a Western year with place values, then an era year with its count
// in ASCII digits.
TLookupStatus ResolveYearText(std::string_view text, const TParsedText& parsed,
                              TYearLookup& tables, TReading& reading) {
  reading.form = rfYear;
  TLookupStatus status = lsNotFound;
  if (parsed.whole.view() != text) status = tables.Lookup(parsed.whole.view(), reading.year);
  if (status == lsNotFound && parsed.yearPart.length != parsed.whole.length)
    status = tables.Lookup(parsed.yearPart.view(), reading.year);
  if (status == lsNotFound && parsed.western != 0) {
    // A Western year in digits was looked up as written.
    const TDigits digits(parsed.western);
    if (digits.view() != text) status = tables.Lookup(digits.view(), reading.year);
  }
  if (status == lsNotFound && parsed.eraCount > 0) {
    std::string eraYear(parsed.eraName.view());
    eraYear += TDigits(parsed.eraCount).view();
    if (eraYear != parsed.yearPart.view()) status = tables.Lookup(eraYear, reading.year);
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
  if (reading.leap) whole += sym.uruBytes;
  whole += TDigits(reading.month).view();
  whole += sym.tsukiBytes;
  if (reading.form == rfDate) {
    whole += TDigits(reading.day).view();
    whole += sym.hiBytes;
  }
  return whole;
}

bool ParseYearText(std::string_view text, TParsedText& parsed) {
  // Each field afresh, the bytes past each text's length left as they are.
  parsed.form = rfYear;
  parsed.whole.length = parsed.yearPart.length = parsed.eraName.length = 0;
  parsed.western = parsed.eraCount = parsed.month = parsed.day = 0;
  parsed.leap = false;
  parsed.dayWord = dwNumber;
  parsed.weekday = -1;
  if (text.empty() || text.size() > kMaxReadBytes) return false;
  std::array<TChar, kMaxReadBytes> chars;
  TSpan all;
  return Lex(text, chars, all) && ParseChars(all, parsed);
}

TLookupStatus ReadYearText(std::string_view text, TYearLookup& tables, TReading& reading) {
  reading.sameFrom = reading.sameTo = 0;
  TParsedText parsed;
  if (!ParseYearText(text, parsed)) return lsNotFound;
  if (parsed.form == rfYear) return ResolveYearText(text, parsed, tables, reading);
  return ResolveDate(parsed, tables, reading);
}

}  // namespace horone
