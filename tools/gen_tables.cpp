// Generates the conversion tables db1 (Western year -> era year) and db2
// (era year -> Western year) from the era list.
//
//   horone-gentables <eras file> <output dir>
//
// A key is written to the table that the lookup selects for it, so the
// Western keys "2087年" and "２０８７年", which sort after "2087", go to db2.
// Both tables are built and checked in memory first; nothing is written
// when the era list or any generated line is rejected.

#include "Lookup.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QString>
#include <QStringEncoder>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <optional>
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
  QString name;
  QStringList oldNames;
  int firstYear = 0;
  int lastYear = 0;     // the latest year in force in any line
  bool inLine[kLines] = {true, true};
  int entry[kLines] = {0, 0};  // year from which the era is in force in a line
  int united = 0;       // year from which the other court used it too
  int explicitLast = 0; // last= for an era that no other followed
  int lastDay = 0;      // the latest year with a day of the era in it
  QChar initial;        // Latin capital, or null; marks the eras from 明治 on
  QString squared;      // one-character form, or empty
  QString abbreviation; // one-kanji form, or empty
  QString proclaimedIn; // era in which it was proclaimed, or empty
  bool onNewYearsDay = false;  // proclaimed on 1月1日 of that era's year
};

// One era in force in one line from `from` through `to`.
struct Span {
  std::size_t era;
  int from, to;
};

struct EraList {
  std::vector<Era> eras;
  std::vector<Span> south;  // the line Western years follow, oldest first
  int endYear = 0;
};

void Fail(const QString& message) {
  std::fprintf(stderr, "horone-gentables: %s\n", message.toLocal8Bit().constData());
}

std::optional<int> ParseYear(const QString& text) {
  bool ok = false;
  const int year = text.toInt(&ok, 10);
  if (!ok || year < 1 || year > 9999 || text.startsWith('+')) return std::nullopt;
  return year;
}

struct Proclamation {
  QString in;  // era or 天皇 reign
  int year;
  bool newYearsDay;  // 1月1日, not a leap month
};

// A proclamation date "<era or 天皇 reign><year>年[閏]<month>月[<day>日]";
// nullopt when malformed.
std::optional<Proclamation> ParseProclaimed(const QString& text) {
  static const QRegularExpression kDate(
      QStringLiteral("^(\\D+)([1-9][0-9]?)年(閏?)([1-9]|1[0-2])月(?:([1-9]|[12][0-9]|30)日)?$"));
  const QRegularExpressionMatch m = kDate.match(text);
  if (!m.hasMatch()) return std::nullopt;
  return Proclamation{m.captured(1), m.captured(2).toInt(),
                      m.captured(3).isEmpty() && m.captured(4) == "1" && m.captured(5) == "1"};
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
          Fail(QStringLiteral("%1: last=%2 lies outside its line").arg(era.name).arg(era.explicitLast));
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
      Fail(QStringLiteral("%1 lasts more than %2 years").arg(era.name).arg(kMaxEraYears));
      return false;
    }
  }
  return true;
}

std::optional<EraList> ReadEras(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    Fail(QStringLiteral("cannot read %1").arg(path));
    return std::nullopt;
  }
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  EraList list;
  struct Proclaimed {
    std::size_t era;
    QString where, previous;
    int year;
  };
  std::vector<Proclaimed> proclaimed;
  bool haveEnd = false;
  for (int i = 0; i < lines.size(); ++i) {
    const QString where = QStringLiteral("%1:%2: ").arg(path).arg(i + 1);
    const QString line = lines[i].trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    if (haveEnd) {
      Fail(where + "nothing may follow the end line");
      return std::nullopt;
    }
    const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
    const bool isEnd = fields[0] == "end";
    if (fields.size() < (isEnd ? 2 : 3)) {
      Fail(where + "expected <name> <first year> <proclaimed>");
      return std::nullopt;
    }
    const std::optional<int> year = ParseYear(fields[1]);
    if (!year) {
      Fail(where + "bad year " + fields[1]);
      return std::nullopt;
    }
    if (isEnd) {
      if (fields.size() != 2 || list.eras.empty() || *year < list.eras.back().firstYear) {
        Fail(where + "end needs one year, not before the last era's first year");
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
      Fail(where + "bad proclamation date " + fields[2]);
      return std::nullopt;
    }
    if (!date->in.endsWith(QStringLiteral("天皇"))) {
      proclaimed.push_back({list.eras.size(), where, date->in, date->year});
      era.proclaimedIn = date->in;
      era.onNewYearsDay = date->newYearsDay;
    }
    QString court;
    for (int f = 3; f < fields.size(); ++f) {
      const QString& attr = fields[f];
      std::optional<int> attrYear;
      if (attr.startsWith("united=") || attr.startsWith("last="))
        attrYear = ParseYear(attr.mid(attr.indexOf('=') + 1));
      if (attr.startsWith("old=") && attr.size() > 4) {
        era.oldNames << attr.mid(4);
      } else if (attr.startsWith("initial=") && attr.size() == 9 && attr[8] >= 'A' &&
                 attr[8] <= 'Z' && era.initial.isNull()) {
        era.initial = attr[8];
      } else if (attr.startsWith("squared=") && attr.size() > 8 && era.squared.isEmpty() &&
                 attr.mid(8).toUcs4().size() == 1) {
        era.squared = attr.mid(8);
      } else if (attr.startsWith("abbr=") && attr.size() == 6 && era.abbreviation.isEmpty()) {
        era.abbreviation = attr.mid(5);
      } else if ((attr == "court=south" || attr == "court=north") && court.isEmpty()) {
        court = attr.mid(6);
      } else if (attr.startsWith("united=") && attrYear && *attrYear > era.firstYear &&
                 era.united == 0) {
        era.united = *attrYear;
      } else if (attr.startsWith("last=") && attrYear && *attrYear >= era.firstYear &&
                 era.explicitLast == 0) {
        era.explicitLast = *attrYear;
      } else {
        Fail(where + "bad attribute " + attr);
        return std::nullopt;
      }
    }
    era.entry[lnSouth] = era.entry[lnNorth] = era.firstYear;
    if (!court.isEmpty()) {
      const Line own = court == "south" ? lnSouth : lnNorth;
      const Line other = own == lnSouth ? lnNorth : lnSouth;
      era.inLine[other] = era.united != 0;
      era.entry[other] = era.united;
    } else if (era.united != 0) {
      Fail(where + "united= needs court=");
      return std::nullopt;
    }
    for (const QString& name : QStringList{era.name, era.squared, era.abbreviation} + era.oldNames) {
      if (name.contains(',')) {
        Fail(where + "a name must not hold a comma");
        return std::nullopt;
      }
    }
    if (!list.eras.empty() && era.firstYear < list.eras.back().firstYear) {
      Fail(where + "first years must not decrease");
      return std::nullopt;
    }
    list.eras.push_back(era);
  }
  if (!haveEnd) {
    Fail(path + ": missing end line");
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
      Fail(p.where + QStringLiteral("proclaimed in %1%2年, which is not the year %3")
                         .arg(p.previous).arg(p.year).arg(era.firstYear));
      return std::nullopt;
    }
  }
  return list;
}

QString FullWidth(const QString& ascii) {
  QString out;
  for (QChar c : ascii) {
    if (c >= '0' && c <= '9') out += QChar(0xFF10 + (c.unicode() - '0'));
    else if (c >= 'A' && c <= 'Z') out += QChar(0xFF21 + (c.unicode() - 'A'));
    else if (c >= 'a' && c <= 'z') out += QChar(0xFF41 + (c.unicode() - 'a'));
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
QString Spell(int n, TNumeral style) {
  static const QString kDigits = QStringLiteral("〇一二三四五六七八九");
  const QString ascii = QString::number(n);
  switch (style) {
    case nmAscii: return ascii;
    case nmFullWidth: return FullWidth(ascii);
    case nmAsciiTwoDigits: return n < 10 ? "0" + ascii : QString();
    case nmFullTwoDigits: return n < 10 ? FullWidth("0" + ascii) : QString();
    case nmGan: return n == 1 ? QStringLiteral("元") : QString();
    case nmKanji: {
      QString out;
      for (const auto& [unit, name] : {std::pair{100, u'百'}, std::pair{10, u'十'}}) {
        const int d = n / unit % 10;
        if (d > 1) out += kDigits[d];
        if (d > 0) out += QChar(name);
      }
      if (n % 10 > 0) out += kDigits[n % 10];
      return out;
    }
    case nmKanjiDigits:
    case nmKanjiDigitsMaru: {
      QString out;
      for (QChar c : ascii)
        out += c == '0' && style == nmKanjiDigitsMaru ? QChar(u'○') : kDigits[c.digitValue()];
      return out;
    }
  }
  return {};
}

// A written form of a year: a prefix and the numeral styles that follow
// it, each with and without 年.
struct KeyForm {
  QString prefix;
  std::vector<TNumeral> numerals;
};

// The distinct keys of count n in the given forms, those without 年 first.
QStringList Keys(const std::vector<KeyForm>& forms, int n) {
  QStringList keys;
  for (const QString& suffix : {QString(), QStringLiteral("年")})
    for (const KeyForm& form : forms)
      for (TNumeral style : form.numerals)
        if (const QString spelled = Spell(n, style); !spelled.isEmpty())
          keys << form.prefix + spelled + suffix;
  keys.removeDuplicates();
  return keys;
}

// Collects "key,value" lines and rejects anything the lookup could not
// read back: unencodable text, over-long keys or values, separator bytes
// inside a key, a value that is not "prefix + one run of digits", and
// any key given twice. Each key goes to the table that the lookup
// selects for it, whichever table it was generated for.
class Tables {
 public:
  bool Add(const QString& key, const QString& value) {
    const std::optional<QByteArray> k = Encode(key), v = Encode(value);
    if (!k || !v) return Reject(key, "not representable in code page 932");
    if (k->isEmpty() || std::size_t(k->size()) > horone::kMaxTextBytes)
      return Reject(key, "key must be 1 to 19 bytes");
    for (char c : *k)
      if (c == ',' || c == '\n' || c == '\r' || c == '\x1a' || c == '\0')
        return Reject(key, "key holds a separator byte");
    if (!IsCutValue(*v) || v->contains(','))
      return Reject(key, "value must be a prefix and one run of ASCII digits, at most 19 bytes");
    if (!keys_.insert(k->toStdString()).second) return Reject(key, "duplicate key");
    const std::string_view keyBytes(k->constData(), static_cast<std::size_t>(k->size()));
    QByteArray& table = horone::SelectTable(keyBytes) == horone::tbWestern ? db1_ : db2_;
    table += *k + ',' + *v + '\n';
    return true;
  }

  const QByteArray& db1() const { return db1_; }
  const QByteArray& db2() const { return db2_; }

 private:
  static std::optional<QByteArray> Encode(const QString& text) {
    QStringEncoder encoder("CP932", QStringConverter::Flag::Stateless);
    if (!encoder.isValid()) return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) return std::nullopt;
    return bytes;
  }

  // True when the lookup's cut keeps the whole value (so it ends with its
  // first run of ASCII digits and fits a result text).
  static bool IsCutValue(const QByteArray& v) {
    horone::TResultText kept;
    return horone::CutAfterDigits(std::string_view(v.constData(), std::size_t(v.size())), kept) &&
           kept.length == std::size_t(v.size());
  }

  static bool Reject(const QString& key, const char* why) {
    Fail(QStringLiteral("%1: %2").arg(key, why));
    return false;
  }

  QByteArray db1_, db2_;
  std::set<std::string> keys_;
};

// Each year gets the era year of the last era of the southern line in
// force during it; years with no era in force get no keys.
bool AddWesternYears(const EraList& list, Tables& tables) {
  const std::vector<KeyForm> forms = {
      {QString(), {nmAscii, nmFullWidth, nmKanjiDigits, nmKanjiDigitsMaru}},
      {QStringLiteral("西暦"), {nmAscii, nmFullWidth}},
  };
  std::size_t s = 0;
  for (int year = list.south.front().from; year <= list.endYear; ++year) {
    while (s + 1 < list.south.size() && list.south[s + 1].from <= year) ++s;
    if (year > list.south[s].to) continue;
    const Era& era = list.eras[list.south[s].era];
    const QString value = era.name + QString::number(year - era.firstYear + 1);
    for (const QString& key : Keys(forms, year))
      if (!tables.Add(key, value)) return false;
  }
  return true;
}

// The forms of one era's years. The eras from 明治 on (those with an
// initial) also take two-digit years 01 to 09.
std::vector<KeyForm> EraForms(const Era& era) {
  std::vector<TNumeral> digits = {nmAscii, nmFullWidth, nmGan};
  if (!era.initial.isNull()) digits.insert(digits.end(), {nmAsciiTwoDigits, nmFullTwoDigits});
  std::vector<TNumeral> all = digits;
  all.insert(all.end(), {nmKanji, nmKanjiDigits, nmKanjiDigitsMaru});

  std::vector<KeyForm> forms;
  for (const QString& name : QStringList{era.name} + era.oldNames) forms.push_back({name, all});
  if (!era.initial.isNull()) {
    const QString upper(era.initial), lower = upper.toLower();
    for (const QString& initial : {upper, lower, FullWidth(upper), FullWidth(lower)})
      forms.push_back({initial, digits});
  }
  if (!era.squared.isEmpty()) forms.push_back({era.squared, all});
  if (!era.abbreviation.isEmpty()) forms.push_back({era.abbreviation, digits});
  return forms;
}

// Every year of every era that had a day in it. The eras from 明治 on
// (those with an initial) count on past their end to the tables' last
// year, as dates printed before the change did (平成32 = 2020).
bool AddEraYears(const EraList& list, Tables& tables) {
  for (const Era& era : list.eras) {
    const int lastYear = era.initial.isNull() ? era.lastDay : list.endYear;
    if (lastYear - era.firstYear + 1 > kMaxCount) {
      Fail(QStringLiteral("%1 counts past %2").arg(era.name).arg(kMaxCount));
      return false;
    }
    const std::vector<KeyForm> forms = EraForms(era);
    for (int n = 1; n <= lastYear - era.firstYear + 1; ++n) {
      const QString value = QString::number(era.firstYear + n - 1);
      for (const QString& key : Keys(forms, n))
        if (!tables.Add(key, value)) return false;
    }
  }
  return true;
}

bool Write(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    Fail(QStringLiteral("cannot write %1").arg(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: horone-gentables <eras file> <output dir>\n"
                         "Writes <output dir>/db1 and <output dir>/db2.\n");
    return 2;
  }
  const std::optional<EraList> list = ReadEras(QString::fromLocal8Bit(argv[1]));
  if (!list) return 1;
  Tables tables;
  if (!AddWesternYears(*list, tables) || !AddEraYears(*list, tables)) return 1;
  const QString outDir = QString::fromLocal8Bit(argv[2]);
  if (!QDir().mkpath(outDir)) {
    Fail(QStringLiteral("cannot create %1").arg(outDir));
    return 1;
  }
  if (!Write(outDir + "/db1", tables.db1()) || !Write(outDir + "/db2", tables.db2())) return 1;
  return 0;
}
