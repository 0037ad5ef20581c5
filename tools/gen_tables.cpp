// Generates the conversion tables db1 (Western year -> era year) and db2
// (era year -> Western year) from the era list, and db3, the day each era
// began, when the list names the first Gregorian day; with the months of the
// lunisolar calendar, db4, the month table, and in db3 every era's first day
// from the first era on.
//
//   horone-gentables <eras file> <output dir> [<months file>]
//
// Texts are UTF-8 here; keys and values go to code page 932 through the
// lookup's own converter, and must come back unchanged.
//
// A key is written to the table that the lookup selects for it, so the
// Western keys "2087年" and "２０８７年", which sort after "2087", go to db2.
// Both tables are built and checked in memory first; nothing is written
// when the era list or any generated line is rejected.

#include "Calendar.h"
#include "Characters.h"
#include "Cp932.h"
#include "EraDays.h"
#include "Lookup.h"
#include "TableScan.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {


constexpr int kMaxEraYears = 99;     // an era's own years
constexpr int kMaxCount = 999;       // kanji numerals up to 九百九十九

// The two courts of 1331-1392; every other era belongs to both lines.
// Western years follow the southern line.
enum Line { lnSouth, lnNorth, kLines };

struct Era {
  std::string name;
  std::vector<std::string> oldNames;
  int firstYear = 0;
  int lastYear = 0;     // the latest year in force in any line
  bool inLine[kLines] = {true, true};
  int entry[kLines] = {0, 0};  // year from which the era is in force in a line
  int united = 0;       // year from which the other court used it too
  int explicitLast = 0; // last= for an era that no other followed
  int lastDay = 0;      // the latest year with a day of the era in it
  char initial = 0;     // Latin capital, or 0; marks the eras from 明治 on
  std::string squared;      // one-character form, or empty
  std::string abbreviation; // one-kanji form, or empty
  std::string proclaimedIn; // era in which it was proclaimed, or empty
  bool onNewYearsDay = false;  // proclaimed on 1月1日 of that era's year
  int proclaimedYear = 0, proclaimedMonth = 0, proclaimedDay = 0;  // day 0: not known
  bool proclaimedInLeapMonth = false;
};

// One era in force in one line from `from` through `to`.
struct Span {
  std::size_t era;
  int from, to;
};

// A day written in an era: <era><year>年<month>月<day>日.
struct EraDay {
  std::string era;
  int year = 0, month = 0, day = 0;
};

struct EraList {
  std::vector<Era> eras;
  std::vector<Span> south;  // the line Western years follow, oldest first
  int endYear = 0;
  std::optional<EraDay> gregorian;  // the first day counted in the Gregorian calendar
  // The day from which an era of the northern court became the one era.
  std::optional<std::pair<std::string, EraDay>> reunion;
  bool reunionLeap = false;
};

// Tells what is wrong with the sources; the caller gives up.
void Complain(const std::string& message) {
  std::fprintf(stderr, "horone-gentables: %s\n", message.c_str());
}

std::optional<int> ParseYear(const std::string& text) {
  if (text.empty() || text.size() > 4 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const int year = std::stoi(text);
  if (year < 1) return std::nullopt;
  return year;
}

// The texts between separators, empty ones left out.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = text.find(separator, at);
    if (end == std::string::npos) end = text.size();
    if (end > at) parts.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

std::string Trimmed(const std::string& text) {
  const char* const blank = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(blank);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

std::size_t CodePoints(const std::string& utf8) {
  return std::count_if(utf8.begin(), utf8.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

struct Proclamation {
  std::string in;  // era or 天皇 reign
  int year;
  bool newYearsDay;  // 1月1日, not a leap month
  bool leap;
  int month, day;    // day 0: not known
};

// A proclamation date "<era or 天皇 reign><year>年[閏]<month>月[<day>日]";
// nullopt when malformed.
std::optional<Proclamation> ParseProclaimed(const std::string& text) {
  static const std::regex kDate(
      "^([^0-9]+)([1-9][0-9]?)年((?:閏)?)([1-9]|1[0-2])月(?:([1-9]|[12][0-9]|30)日)?$");
  std::smatch m;
  if (!std::regex_match(text, m, kDate)) return std::nullopt;
  return Proclamation{m.str(1), std::stoi(m.str(2)),
                      m.length(3) == 0 && m.str(4) == "1" && m.str(5) == "1", m.length(3) != 0,
                      std::stoi(m.str(4)), m.length(5) == 0 ? 0 : std::stoi(m.str(5))};
}

// Puts each era into its lines and works out how long it was in force. A
// year whose first day brought the next era had no day of this one.
bool PlaceEras(EraList& list) {
  for (int line = 0; line < kLines; ++line) {
    std::vector<std::size_t> order;
    for (std::size_t e = 0; e < list.eras.size(); ++e)
      if (list.eras[e].inLine[line]) order.push_back(e);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return list.eras[a].entry[line] < list.eras[b].entry[line];
    });
    for (std::size_t i = 0; i < order.size(); ++i) {
      Era& era = list.eras[order[i]];
      const int from = era.entry[line];
      const Era* next = i + 1 < order.size() ? &list.eras[order[i + 1]] : nullptr;
      int to = next ? next->entry[line] : list.endYear;
      int lastDay = to;
      if (era.explicitLast != 0) {
        if (era.explicitLast > to || era.explicitLast < from) {
          Complain(era.name + ": last=" + std::to_string(era.explicitLast) + " lies outside its line");
          return false;
        }
        to = lastDay = era.explicitLast;
      } else if (next && next->onNewYearsDay && next->proclaimedIn == era.name && to > from) {
        lastDay = to - 1;
      }
      era.lastYear = std::max(era.lastYear, to);
      era.lastDay = std::max(era.lastDay, lastDay);
      if (line == lnSouth) list.south.push_back({order[i], from, to});
    }
  }
  for (const Era& era : list.eras) {
    if (era.lastYear - era.firstYear + 1 > kMaxEraYears) {
      Complain(era.name + " lasts more than " + std::to_string(kMaxEraYears) + " years");
      return false;
    }
  }
  return true;
}

std::optional<EraList> ReadEras(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (!file && !file.eof()) {
    Complain("cannot read " + path);
    return std::nullopt;
  }
  std::vector<std::string> lines;
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  EraList list;
  struct Proclaimed {
    std::size_t era;
    std::string where, previous;
    int year;
  };
  std::vector<Proclaimed> proclaimed;
  bool haveEnd = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string where = path + ":" + std::to_string(i + 1) + ": ";
    const std::string line = Trimmed(lines[i]);
    if (line.empty() || line.starts_with('#')) continue;
    if (haveEnd) {
      Complain(where + "nothing may follow the end line");
      return std::nullopt;
    }
    const std::vector<std::string> fields = Split(line, ' ');
    if (fields[0] == "reunion") {
      const std::optional<Proclamation> day =
          fields.size() == 3 ? ParseProclaimed(fields[2]) : std::nullopt;
      if (!day || day->day == 0 || list.reunion) {
        Complain(where + "expected one reunion <era> <era><year>年<month>月<day>日");
        return std::nullopt;
      }
      list.reunion = {fields[1], EraDay{day->in, day->year, day->month, day->day}};
      list.reunionLeap = day->leap;
      continue;
    }
    if (fields[0] == "gregorian") {
      const std::optional<Proclamation> day =
          fields.size() == 2 ? ParseProclaimed(fields[1]) : std::nullopt;
      if (!day || day->leap || day->day == 0 || list.gregorian) {
        Complain(where + "expected one gregorian <era><year>年<month>月<day>日");
        return std::nullopt;
      }
      list.gregorian = EraDay{day->in, day->year, day->month, day->day};
      continue;
    }
    const bool isEnd = fields[0] == "end";
    if (fields.size() < (isEnd ? 2 : 3)) {
      Complain(where + "expected <name> <first year> <proclaimed>");
      return std::nullopt;
    }
    const std::optional<int> year = ParseYear(fields[1]);
    if (!year) {
      Complain(where + "bad year " + fields[1]);
      return std::nullopt;
    }
    if (isEnd) {
      if (fields.size() != 2 || list.eras.empty() || *year < list.eras.back().firstYear) {
        Complain(where + "end needs one year, not before the last era's first year");
        return std::nullopt;
      }
      list.endYear = *year;
      haveEnd = true;
      continue;
    }
    Era era;
    era.name = fields[0];
    era.firstYear = *year;
    const std::optional<Proclamation> date = ParseProclaimed(fields[2]);
    if (!date) {
      Complain(where + "bad proclamation date " + fields[2]);
      return std::nullopt;
    }
    era.proclaimedMonth = date->month;
    era.proclaimedDay = date->day;
    era.proclaimedInLeapMonth = date->leap;
    if (!date->in.ends_with("天皇")) {
      proclaimed.push_back({list.eras.size(), where, date->in, date->year});
      era.proclaimedIn = date->in;
      era.onNewYearsDay = date->newYearsDay;
      era.proclaimedYear = date->year;
    }
    std::string court;
    for (std::size_t f = 3; f < fields.size(); ++f) {
      const std::string& attr = fields[f];
      std::optional<int> attrYear;
      if (attr.starts_with("united=") || attr.starts_with("last="))
        attrYear = ParseYear(attr.substr(attr.find('=') + 1));
      if (attr.starts_with("old=") && attr.size() > 4) {
        // As typed text reaches the tables: a character code page 932
        // lacks is read as its new form, and a spelling that then equals
        // the name adds nothing.
        const std::string old = attr.substr(4);
        const std::string read = horone::DecodeCp932(horone::EncodeCp932(old));
        if (read.find('?') != std::string::npos) {
          Complain(where + old + ": not representable in code page 932");
          return std::nullopt;
        }
        if (read != era.name) era.oldNames.push_back(read);
      } else if (attr.starts_with("initial=") && attr.size() == 9 && attr[8] >= 'A' &&
                 attr[8] <= 'Z' && era.initial == 0) {
        era.initial = attr[8];
      } else if (attr.starts_with("squared=") && attr.size() > 8 && era.squared.empty() &&
                 CodePoints(attr.substr(8)) == 1) {
        era.squared = attr.substr(8);
      } else if (attr.starts_with("abbr=") && CodePoints(attr.substr(5)) == 1 &&
                 attr.size() > 5 && era.abbreviation.empty()) {
        era.abbreviation = attr.substr(5);
      } else if ((attr == "court=south" || attr == "court=north") && court.empty()) {
        court = attr.substr(6);
      } else if (attr.starts_with("united=") && attrYear && *attrYear > era.firstYear &&
                 era.united == 0) {
        era.united = *attrYear;
      } else if (attr.starts_with("last=") && attrYear && *attrYear >= era.firstYear &&
                 era.explicitLast == 0) {
        era.explicitLast = *attrYear;
      } else {
        Complain(where + "bad attribute " + attr);
        return std::nullopt;
      }
    }
    era.entry[lnSouth] = era.entry[lnNorth] = era.firstYear;
    if (!court.empty()) {
      const Line own = court == "south" ? lnSouth : lnNorth;
      const Line other = own == lnSouth ? lnNorth : lnSouth;
      era.inLine[other] = era.united != 0;
      era.entry[other] = era.united;
    } else if (era.united != 0) {
      Complain(where + "united= needs court=");
      return std::nullopt;
    }
    std::vector<std::string> names{era.name, era.squared, era.abbreviation};
    names.insert(names.end(), era.oldNames.begin(), era.oldNames.end());
    for (const std::string& name : names) {
      if (name.find(',') != std::string::npos) {
        Complain(where + "a name must not hold a comma");
        return std::nullopt;
      }
    }
    if (!list.eras.empty() && era.firstYear < list.eras.back().firstYear) {
      Complain(where + "first years must not decrease");
      return std::nullopt;
    }
    list.eras.push_back(era);
  }
  if (!haveEnd) {
    Complain(path + ": missing end line");
    return std::nullopt;
  }
  if (!PlaceEras(list)) return std::nullopt;
  // The proclamation fell in the year the era counts from, within an
  // earlier era.
  for (const Proclaimed& p : proclaimed) {
    const Era& era = list.eras[p.era];
    const auto previous = std::find_if(list.eras.begin(), list.eras.begin() + p.era,
                                       [&](const Era& e) { return e.name == p.previous; });
    if (previous == list.eras.begin() + p.era ||
        previous->firstYear + p.year - 1 != era.firstYear || era.firstYear > previous->lastYear) {
      Complain(p.where + "proclaimed in " + p.previous + std::to_string(p.year) +
           "年, which is not the year " + std::to_string(era.firstYear));
      return std::nullopt;
    }
  }
  return list;
}

// The UTF-8 form of a character of the Basic Multilingual Plane.
std::string Utf8(char32_t c) {
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  if (c < 0x800) return {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
  return {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
          static_cast<char>(0x80 | (c & 0x3F))};
}

std::string FullWidth(const std::string& ascii) {
  std::string out;
  for (const char c : ascii) {
    if (c >= '0' && c <= '9') out += Utf8(0xFF10 + (c - '0'));
    else if (c >= 'A' && c <= 'Z') out += Utf8(0xFF21 + (c - 'A'));
    else if (c >= 'a' && c <= 'z') out += Utf8(0xFF41 + (c - 'a'));
    else out += c;
  }
  return out;
}

// The ways a count is spelled in a key.
enum TNumeral {
  nmAscii,            // 7, 22
  nmFullWidth,        // ７, ２２
  nmAsciiTwoDigits,   // 07; 1 to 9 only
  nmFullTwoDigits,    // ０７; 1 to 9 only
  nmGan,              // 元; 1 only
  nmKanji,            // 七, 二十二, 百五十
  nmKanjiDigits,      // 二二, 三〇 (U+3007)
  nmKanjiDigitsMaru,  // 三○ (U+25CB)
};

// n (1 to 999) in one style; empty where the style has no spelling for n.
std::string Spell(int n, TNumeral style) {
  const horone::TKanjiNumerals& kanji = horone::kKanjiNumerals;
  const auto& kDigits = kanji.digits;
  const std::string ascii = std::to_string(n);
  switch (style) {
    case nmAscii: return ascii;
    case nmFullWidth: return FullWidth(ascii);
    case nmAsciiTwoDigits: return n < 10 ? "0" + ascii : std::string();
    case nmFullTwoDigits: return n < 10 ? FullWidth("0" + ascii) : std::string();
    case nmGan: return n == 1 ? kanji.gan : std::string();
    case nmKanji: {
      std::string out;
      for (const auto& [unit, name] : {std::pair{100, kanji.hundred}, std::pair{10, kanji.ten}}) {
        const int d = n / unit % 10;
        if (d > 1) out += kDigits[d];
        if (d > 0) out += name;
      }
      if (n % 10 > 0) out += kDigits[n % 10];
      return out;
    }
    case nmKanjiDigits:
    case nmKanjiDigitsMaru: {
      std::string out;
      for (const char c : ascii)
        out += c == '0' && style == nmKanjiDigitsMaru ? kanji.maru : kDigits[c - '0'];
      return out;
    }
  }
  return {};
}

// A written form of a year: a prefix and the numeral styles that follow
// it, each with and without 年.
struct KeyForm {
  std::string prefix;
  std::vector<TNumeral> numerals;
};

// The distinct keys of count n in the given forms, those without 年 first.
std::vector<std::string> Keys(const std::vector<KeyForm>& forms, int n) {
  std::vector<std::string> keys;
  for (const char* suffix : {"", "年"})
    for (const KeyForm& form : forms)
      for (TNumeral style : form.numerals)
        if (const std::string spelled = Spell(n, style); !spelled.empty()) {
          std::string key = form.prefix + spelled + suffix;
          if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
        }
  return keys;
}

// The month table, db4, from the months file: one line a lunisolar year,
// "<year> <YYYY-MM-DD> <大|小 a month> [閏<n>]", then "end <YYYY-MM-DD>".
// Read back through the program's own reading of db4.
std::optional<std::string> ReadMonths(const std::string& path, horone::TMonthTable& table) {
  std::ifstream file(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (!file && !file.eof()) {
    Complain("cannot read " + path);
    return std::nullopt;
  }
  static const std::regex kDate("^([0-9]{4})-([0-9]{2})-([0-9]{2})$");
  std::string db4;
  int number = 0;
  bool ended = false;
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trimmed(text.substr(at, end - at));
    at = end + 1;
    ++number;
    if (line.empty() || line.starts_with('#')) continue;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    const std::vector<std::string> fields = Split(line, ' ');
    std::smatch m;
    if (ended || fields.size() < 2 || !std::regex_match(fields[1], m, kDate)) {
      Complain(where + "expected <year> <YYYY-MM-DD> <months> [閏<n>], or end <YYYY-MM-DD>");
      return std::nullopt;
    }
    const std::string day = m.str(1) + m.str(2) + m.str(3);
    if (fields[0] == "end" && fields.size() == 2) {
      // The year with no months that ends the table.
      const int last = db4.empty() ? 0 : std::stoi(db4.substr(db4.rfind('\n', db4.size() - 2) + 1));
      db4 += std::to_string(last + 1) + "," + day + "\n";
      ended = true;
      continue;
    }
    const std::optional<int> year = ParseYear(fields[0]);
    std::string lengths;
    for (std::size_t i = 0; fields.size() >= 3 && i < fields[2].size(); i += 3) {
      const std::string c = fields[2].substr(i, 3);
      if (c != "大" && c != "小") {
        lengths.clear();
        break;
      }
      lengths += c == "大" ? '1' : '0';
    }
    std::string leap;
    if (fields.size() == 4 && fields[3].starts_with("閏")) leap = fields[3].substr(3);
    if (!year || lengths.empty() || fields.size() > 4 || (fields.size() == 4 && leap.empty())) {
      Complain(where + "expected <year> <YYYY-MM-DD> <months> [閏<n>]");
      return std::nullopt;
    }
    db4 += std::to_string(*year) + "," + day + "," + lengths + (leap.empty() ? "" : "," + leap) + "\n";
  }
  horone::TMemorySource source(db4);
  if (!table.Read(source, db4.size())) {
    Complain(path + ": the months make no month table (its line " +
         std::to_string(table.MalformedLine()) + "): each year must begin the day after the "
         "one before ends, and an end line close the list");
    return std::nullopt;
  }
  return db4;
}

// Collects "key,value" lines and rejects anything the lookup could not
// read back: unencodable text, over-long keys or values, separator bytes
// inside a key, a value that is not "prefix + one run of digits", and
// any key given twice. Each key goes to the table that the lookup
// selects for it, whichever table it was generated for.
class Tables {
 public:
  bool Add(const std::string& key, const std::string& value) {
    std::string k, v;
    if (!Check(key, value, keys_, k, v)) return false;
    std::string& table = horone::SelectTable(k) == horone::TTable::Western ? db1_ : db2_;
    table += k + ',' + v + '\n';
    return true;
  }

  // A line of the era days, db3, checked alike; an era may have two lines
  // (one of the northern court, and the reunion day), and a mark.
  bool AddEraDay(const std::string& era, const std::string& day, std::string_view mark = {}) {
    std::string k, v;
    std::set<std::string> keys;
    if (!Check(era, day, keys, k, v)) return false;
    db3_ += k + ',' + v + (mark.empty() ? "" : "," + std::string(mark)) + '\n';
    return true;
  }

  const std::string& db1() const { return db1_; }
  const std::string& db2() const { return db2_; }
  const std::string& db3() const { return db3_; }

 private:
  bool Check(const std::string& key, const std::string& value, std::set<std::string>& keys,
             std::string& k, std::string& v) {
    const std::optional<std::string> encodedKey = Encode(key), encodedValue = Encode(value);
    if (!encodedKey || !encodedValue) return Reject(key, "not representable in code page 932");
    k = *encodedKey;
    v = *encodedValue;
    if (k.empty() || k.size() > horone::kMaxTextBytes)
      return Reject(key, "key must be 1 to 19 bytes");
    if (!horone::CanEqualToken(k) || k.find('\n') != std::string::npos)
      return Reject(key, "key holds a separator byte");
    if (!IsCutValue(v) || v.find(',') != std::string::npos)
      return Reject(key, "value must be a prefix and one run of ASCII digits, at most 19 bytes");
    if (!keys.insert(k).second) return Reject(key, "duplicate key");
    return true;
  }

  // The code page 932 bytes of the text; none when the converter cannot
  // give it back unchanged (a character it holds no form of).
  std::optional<std::string> Encode(const std::string& text) {
    std::string bytes, back;
    cp932_.Encode(text, bytes);
    cp932_.Decode(bytes, back);
    if (back != text) return std::nullopt;
    return bytes;
  }

  // True when the lookup's cut keeps the whole value (so it ends with its
  // first run of ASCII digits and fits a result text).
  static bool IsCutValue(const std::string& v) {
    horone::TResultText kept;
    return horone::CutAfterDigits(v, kept) && kept.length == v.size();
  }

  static bool Reject(const std::string& key, const char* why) {
    Complain(key + ": " + why);
    return false;
  }

  horone::TCp932 cp932_;
  std::string db1_, db2_, db3_;
  std::set<std::string> keys_;
};

// Each year gets the era year of the last era of the southern line in
// force during it; years with no era in force get no keys.
bool AddWesternYears(const EraList& list, Tables& tables) {
  const std::vector<KeyForm> forms = {
      {"", {nmAscii, nmFullWidth, nmKanjiDigits, nmKanjiDigitsMaru}},
      {"西暦", {nmAscii, nmFullWidth}},
  };
  std::size_t s = 0;
  for (int year = list.south.front().from; year <= list.endYear; ++year) {
    while (s + 1 < list.south.size() && list.south[s + 1].from <= year) ++s;
    if (year > list.south[s].to) continue;
    const Era& era = list.eras[list.south[s].era];
    const std::string value = era.name + std::to_string(year - era.firstYear + 1);
    for (const std::string& key : Keys(forms, year))
      if (!tables.Add(key, value)) return false;
  }
  return true;
}

// The forms of one era's years. The eras from 明治 on (those with an
// initial) also take two-digit years 01 to 09.
std::vector<KeyForm> EraForms(const Era& era) {
  std::vector<TNumeral> digits = {nmAscii, nmFullWidth, nmGan};
  if (era.initial != 0) digits.insert(digits.end(), {nmAsciiTwoDigits, nmFullTwoDigits});
  std::vector<TNumeral> all = digits;
  all.insert(all.end(), {nmKanji, nmKanjiDigits, nmKanjiDigitsMaru});

  std::vector<KeyForm> forms{{era.name, all}};
  for (const std::string& name : era.oldNames) forms.push_back({name, all});
  if (era.initial != 0) {
    const std::string upper(1, era.initial), lower(1, static_cast<char>(era.initial - 'A' + 'a'));
    for (const std::string& initial : {upper, lower, FullWidth(upper), FullWidth(lower)})
      forms.push_back({initial, digits});
  }
  if (!era.squared.empty()) forms.push_back({era.squared, all});
  if (!era.abbreviation.empty()) forms.push_back({era.abbreviation, digits});
  return forms;
}

// Which years of which eras: of the eras from 明治 on (those with an
// initial), newest first, the years they were in force, then the years
// they count on past their end to the tables' last year, as dates printed
// before the change did (平成32 = 2020); of the eras before, every year
// that had a day in it.
enum EraPart { epModernInForce, epModernCountedOn, epEarlier };

bool AddEraYears(const EraList& list, EraPart part, Tables& tables) {
  std::vector<const Era*> eras;
  for (const Era& era : list.eras)
    if ((era.initial != 0) == (part != epEarlier)) eras.push_back(&era);
  if (part == epModernInForce) std::reverse(eras.begin(), eras.end());
  for (const Era* e : eras) {
    const Era& era = *e;
    const int lastYear = era.initial == 0 ? era.lastDay : list.endYear;
    if (lastYear - era.firstYear + 1 > kMaxCount) {
      Complain(era.name + " counts past " + std::to_string(kMaxCount));
      return false;
    }
    const std::vector<KeyForm> forms = EraForms(era);
    const int inForce = era.lastDay - era.firstYear + 1;
    const int from = part == epModernCountedOn ? inForce + 1 : 1;
    const int to = part == epModernInForce ? inForce : lastYear - era.firstYear + 1;
    for (int n = from; n <= to; ++n) {
      const std::string value = std::to_string(era.firstYear + n - 1);
      for (const std::string& key : Keys(forms, n))
        if (!tables.Add(key, value)) return false;
    }
  }
  return true;
}

// The era days: from the first Gregorian day, the era then in force with
// that day, then each era proclaimed later with the day of its proclamation
// (a Gregorian date, written in the era before it), as YYYYMMDD.
bool AddEraDays(const EraList& list, Tables& tables) {
  if (!list.gregorian) return true;
  const EraDay& start = *list.gregorian;
  const auto in = std::find_if(list.eras.begin(), list.eras.end(),
                               [&](const Era& e) { return e.name == start.era; });
  if (in == list.eras.end() || start.year > in->lastYear - in->firstYear + 1) {
    Complain("gregorian: " + start.era + std::to_string(start.year) + "年 is no year of an era");
    return false;
  }
  const auto dayText = [](int year, int month, int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    return std::string(text);
  };
  const horone::TDay first{in->firstYear + start.year - 1, start.month, start.day};
  if (!horone::IsDay(first)) {
    Complain("gregorian: not a day of the calendar");
    return false;
  }
  if (!tables.AddEraDay(in->name, dayText(first.year, first.month, first.day))) return false;
  horone::TDay last = first;
  for (auto era = in + 1; era != list.eras.end(); ++era) {
    const auto before = std::find_if(list.eras.begin(), era,
                                     [&](const Era& e) { return e.name == era->proclaimedIn; });
    const horone::TDay day{before == era ? 0 : before->firstYear + era->proclaimedYear - 1,
                           era->proclaimedMonth, era->proclaimedDay};
    if (before == era || era->proclaimedInLeapMonth || !horone::IsDay(day) || !(last < day)) {
      Complain(era->name + ": proclaimed on no Gregorian day after the one before");
      return false;
    }
    if (!tables.AddEraDay(era->name, dayText(day.year, day.month, day.day))) return false;
    last = day;
  }
  return true;
}

// The era days from the first era on, through the month table: each era's
// first day is the day of its proclamation, a day of the lunisolar calendar
// in a year the table holds and a Gregorian date after it. Northern court
// eras are marked "north"; an era no other followed ends ("end") on 1月1日
// of the year after its last; the reunion day is a plain line of its era;
// the first Gregorian day is marked "gregorian". Oldest first, and read
// back through the program's own reading of db3.
bool AddAllEraDays(const EraList& list, const horone::TMonthTable& months, Tables& tables) {
  if (!list.gregorian) {
    Complain("the era days from the first era need a gregorian line");
    return false;
  }
  struct Line {
    horone::TDayNumber day;
    std::string era;
    std::string_view mark;
  };
  std::vector<Line> lines;
  const auto find = [&](const std::string& name) {
    return std::find_if(list.eras.begin(), list.eras.end(), [&](const Era& e) { return e.name == name; });
  };
  // A date written in an era's year: a lunisolar day while the table holds
  // its year, a Gregorian day after.
  const auto dayOf = [&](int year, int month, bool leap, int day, horone::TDayNumber& jdn) {
    horone::TLunarDate date{year, month, leap, day};
    if (months.DayOf(date, jdn)) return true;
    int endYear, endMonth, endDay;
    horone::DayToWestern(months.EndDay(), endYear, endMonth, endDay);
    return year >= endYear && !leap && horone::WesternToDay(year, month, day, jdn) &&
           jdn >= months.EndDay();
  };
  for (const Era& era : list.eras) {
    int year = era.firstYear;
    if (!era.proclaimedIn.empty()) {
      const auto before = find(era.proclaimedIn);
      year = before->firstYear + era.proclaimedYear - 1;
    }
    horone::TDayNumber jdn = 0;
    if (era.proclaimedDay == 0 ||
        !dayOf(year, era.proclaimedMonth, era.proclaimedInLeapMonth, era.proclaimedDay, jdn)) {
      Complain(era.name + ": proclaimed on no day of the calendar");
      return false;
    }
    // An era of the northern court, the one count taking it later if at all.
    const bool north = era.inLine[lnNorth] && (!era.inLine[lnSouth] || era.entry[lnSouth] > era.firstYear);
    lines.push_back({jdn, era.name, north ? horone::TEraDays::kNorth : std::string_view()});
    if (era.explicitLast != 0) {
      horone::TDayNumber end = 0;
      if (!months.DayOf({era.explicitLast + 1, 1, false, 1}, end)) {
        Complain(era.name + ": no day after its last year");
        return false;
      }
      lines.push_back({end, era.name, horone::TEraDays::kEnd});
    }
  }
  if (list.reunion) {
    const auto& [name, date] = *list.reunion;
    const auto era = find(name), in = find(date.era);
    horone::TDayNumber jdn = 0;
    if (era == list.eras.end() || in == list.eras.end() ||
        !dayOf(in->firstYear + date.year - 1, date.month, list.reunionLeap, date.day, jdn) ||
        era->united == 0 || !era->inLine[lnSouth]) {
      Complain("reunion: " + name + " united on no day of the calendar");
      return false;
    }
    lines.push_back({jdn, name, {}});
  }
  {
    const EraDay& start = *list.gregorian;
    const auto in = find(start.era);
    horone::TDayNumber jdn = 0;
    if (in == list.eras.end() ||
        !horone::WesternToDay(in->firstYear + start.year - 1, start.month, start.day, jdn) ||
        jdn != months.EndDay()) {
      Complain("gregorian: not the day after the month table's last");
      return false;
    }
    lines.push_back({jdn, in->name, horone::TEraDays::kGregorian});
  }
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.day < b.day; });
  for (const Line& line : lines) {
    int y, m, d;
    horone::DayToWestern(line.day, y, m, d);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", y, m, d);
    if (!tables.AddEraDay(line.era, text, line.mark)) return false;
  }
  horone::TMemorySource source(tables.db3());
  horone::TEraDays days;
  if (!days.Read(source, tables.db3().size())) {
    Complain("the era days make no table of era days (its line " + std::to_string(days.MalformedLine()) +
         "): the days must increase");
    return false;
  }
  return true;
}

// Writes a file beside the path and renames it over the path, so that a
// failed run leaves the old table whole.
bool Write(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".new";
  std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  std::error_code error;
  if (!file || (std::filesystem::rename(temporary, path, error), error)) {
    std::filesystem::remove(temporary, error);
    Complain("cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: horone-gentables <eras file> <output dir> [<months file>]\n"
                         "Writes <output dir>/db1, db2 and, with a gregorian line, db3;\n"
                         "with the months file, db4 and every era's first day in db3.\n");
    return 2;
  }
  const std::optional<EraList> list = ReadEras(argv[1]);
  if (!list) return 1;
  horone::TMonthTable months;
  std::optional<std::string> db4;
  if (argc == 4 && !(db4 = ReadMonths(argv[3], months))) return 1;
  Tables tables;
  // The years of the eras from 明治 on, newest first, lead db2: a scan,
  // which stops at the first match, reaches the years most looked up (and
  // the year of a date read from a text not found) first.
  if (!AddEraYears(*list, epModernInForce, tables) || !AddWesternYears(*list, tables) ||
      !AddEraYears(*list, epEarlier, tables) || !AddEraYears(*list, epModernCountedOn, tables) ||
      !(db4 ? AddAllEraDays(*list, months, tables) : AddEraDays(*list, tables)))
    return 1;
  const std::string outDir = argv[2];
  std::error_code error;
  std::filesystem::create_directories(outDir, error);
  if (error) {
    Complain("cannot create " + outDir);
    return 1;
  }
  if (!Write(outDir + "/db1", tables.db1()) || !Write(outDir + "/db2", tables.db2())) return 1;
  if (list->gregorian && !Write(outDir + "/db3", tables.db3())) return 1;
  if (db4 && !Write(outDir + "/db4", *db4)) return 1;
  return 0;
}
