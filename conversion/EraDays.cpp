#include "EraDays.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "Characters.h"
#include "TableFile.h"
#include "TableScan.h"

namespace horone {

namespace {

// Code page 932 kanji only: each a lead byte of the kanji rows and a trail
// byte (an era name, never ASCII, kana or a byte-order mark).
bool IsKanjiName(std::string_view name) {
  if (name.empty() || name.size() % 2 != 0 || name.size() > 8) return false;
  for (std::size_t i = 0; i < name.size(); i += 2) {
    const auto lead = static_cast<unsigned char>(name[i]);
    const auto trail = static_cast<unsigned char>(name[i + 1]);
    if (!((lead >= 0x88 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC))) return false;
    if (!IsTrailByte(trail)) return false;
  }
  return true;
}

}  // namespace

int DaysInMonth(int year, int month) {
  return month == 10 && year == 1582 ? 31 : WesternMonthLength(year, month);
}

bool IsDay(const TDay& day) {
  TDayNumber jdn;
  return WesternToDay(day.year, day.month, day.day, jdn);
}

TDayNumber DayNumber(const TDay& day) {
  TDayNumber jdn = 0;
  WesternToDay(day.year, day.month, day.day, jdn);
  return jdn;
}

TDay DayOf(TDayNumber jdn) {
  TDay day;
  DayToWestern(jdn, day.year, day.month, day.day);
  return day;
}

bool TEraDays::Read(TByteSource& source, std::size_t sizeHint) {
  eras_.clear();
  one_.clear();
  gregorian_ = {};
  gregorianDay_ = 0;
  malformedLine_ = 0;
  TTableText text(source, sizeHint);
  // A line is about 14 bytes.
  eras_.reserve(sizeHint / 12 + 1);
  one_.reserve(sizeHint / 12 + 1);
  std::string_view piece;
  int line = 1;
  bool good = true, lineEnded = true;
  TDayNumber lastDay = 0, lastOne = 0, lastNorth = 0;
  std::vector<std::size_t> north;  // the northern court's lines in eras_
  while (good && text.NextPiece(piece)) {
    // A piece that does not end its line (a NUL in it, or over-long) is no
    // line of this table.
    if (!lineEnded) {
      good = false;
      break;
    }
    lineEnded = !piece.empty() && piece.back() == '\n';
    if (lineEnded) piece.remove_suffix(1);
    if (piece.empty()) {  // an empty line
      if (lineEnded) ++line;
      continue;
    }
    std::string_view fields[4];
    int count = 0;
    for (std::size_t at = 0;;) {
      const std::size_t comma = piece.find(',', at);
      if (count == 4) {
        count = 0;
        break;
      }
      fields[count++] =
          piece.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
      if (comma == std::string_view::npos) break;
      at = comma + 1;
    }
    TEra era;
    const std::string_view mark = count == 3 ? fields[2] : std::string_view();
    good = (count == 2 || (count == 3 && (mark == kNorth || mark == kEnd || mark == kGregorian))) &&
           IsKanjiName(fields[0]) &&
           ReadDayDigits(fields[1], era.first.year, era.first.month, era.first.day, era.firstDay) &&
           era.firstDay >= lastDay;
    if (good) {
      era.name = std::string(fields[0]);
      era.north = mark == kNorth;
      era.countFrom = era.firstDay;
      era.line = line;
      for (const std::size_t i : north)
        if (eras_[i].name == era.name && eras_[i].firstDay < era.firstDay) {
          era.countFrom = eras_[i].firstDay;
          era.line = eras_[i].line;
          break;
        }
      if (mark == kGregorian) {
        good = gregorianDay_ == 0 && !one_.empty() && one_.back().name == era.name;
        gregorian_ = era.first;
        gregorianDay_ = era.firstDay;
      } else if (era.north) {
        good = era.firstDay > lastNorth;
        lastNorth = era.firstDay;
        north.push_back(eras_.size());
        eras_.push_back(era);
      } else {
        good = era.firstDay > lastOne;
        lastOne = era.firstDay;
        if (mark == kEnd) {
          // The end of the era in force: its name, and none from then on.
          good = good && !one_.empty() && one_.back().name == era.name;
          era.name.clear();
        } else {
          eras_.push_back(era);
        }
        one_.push_back(std::move(era));
      }
      lastDay = std::max({lastDay, lastOne, lastNorth, gregorianDay_});
    }
    if (!good) break;
    if (lineEnded) ++line;
  }
  if (good && source.Error() == 0 && one_.empty()) {
    good = false;  // no era at all
  }
  if (!good || source.Error() != 0) {
    if (source.Error() == 0) malformedLine_ = line;
    eras_.clear();
    one_.clear();
    gregorian_ = {};
    gregorianDay_ = 0;
    return false;
  }
  if (gregorianDay_ == 0) {
    // The eras from 明治 on alone: the table counts from its first day.
    gregorian_ = one_.front().first;
    gregorianDay_ = one_.front().firstDay;
  }
  return true;
}

TEraDays::TLoad TEraDays::Load(const std::string& path, int& error) {
  error = 0;
  eras_.clear();
  one_.clear();
  malformedLine_ = 0;
  errno = 0;  // stays 0 for a path that is no regular file
  const TTableFile file(path);
  if (!file.IsOpen()) {
    error = errno;
    return ldMissing;
  }
  TFileSource source(file);
  const bool good = Read(source, file.Size());
  error = source.Error();
  if (error != 0) return ldReadError;
  return good ? ldRead : ldMalformed;
}

std::vector<TEraDays::TEra>::const_iterator TEraDays::After(TDayNumber day) const {
  return std::upper_bound(one_.begin(), one_.end(), day,
                          [](TDayNumber d, const TEra& era) { return d < era.firstDay; });
}

const TEraDays::TEra* TEraDays::EraOn(TDayNumber day) const {
  const auto after = After(day);
  if (after == one_.begin() || (after - 1)->name.empty()) return nullptr;
  return &*(after - 1);
}

void TEraDays::EraSpan(TDayNumber day, TDayNumber& from, TDayNumber& until) const {
  const auto after = After(day);
  from = after == one_.begin() ? std::numeric_limits<TDayNumber>::min() : (after - 1)->firstDay;
  until = after == one_.end() ? std::numeric_limits<TDayNumber>::max() : after->firstDay;
}

const TEraDays::TEra* TEraDays::EraOn(const TDay& day) const {
  TDayNumber jdn;
  if (!WesternToDay(day.year, day.month, day.day, jdn)) return nullptr;
  return EraOn(jdn);
}

std::string EraDaysProblem(TEraDays::TLoad load, int error, int line) {
  switch (load) {
    case TEraDays::ldRead:
      return {};
    case TEraDays::ldMissing:
      return error != 0 ? ReadErrorText(error) : "not a regular file";
    case TEraDays::ldReadError:
      return ReadErrorText(error);
    case TEraDays::ldMalformed:
      return line > 0 ? "not a table of era days (line " + std::to_string(line) + ")"
                      : "not a table of era days";
  }
  return {};
}

}  // namespace horone
