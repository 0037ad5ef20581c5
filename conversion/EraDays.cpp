#include "EraDays.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "TableFile.h"
#include "TableScan.h"

#include <unistd.h>

namespace horone {

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap);
}

bool IsDay(const TDay& day) {
  return day.year > 0 && day.day >= 1 && day.day <= DaysInMonth(day.year, day.month);
}

bool TEraDays::Read(TByteSource& source, std::size_t sizeHint) {
  eras_.clear();
  TTableText text(source, sizeHint);
  std::string_view piece;
  bool good = true;
  while (good && text.NextPiece(piece)) {
    if (piece == "\n") continue;  // an empty line
    int tokens = 0;
    ForEachToken(piece, [&](std::string_view token, std::string_view value) {
      // The first token is the era, the next its day; any more are wrong.
      if (++tokens > 1) return false;
      TResultText digits;
      good = ResultOf(value, digits) && digits.length == 8 &&
             std::all_of(digits.bytes, digits.bytes + 8, [](char c) { return c >= '0' && c <= '9'; });
      if (!good) return false;
      const auto number = [&digits](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) n = n * 10 + (digits.bytes[i] - '0');
        return n;
      };
      const TDay day{number(0, 4), number(4, 2), number(6, 2)};
      good = IsDay(day) && (eras_.empty() || eras_.back().first < day);
      if (good) eras_.push_back({std::string(token), day});
      return false;
    });
    good = good && tokens <= 2;
  }
  if (source.Error() != 0) good = false;
  if (!good || eras_.empty()) {
    eras_.clear();
    return false;
  }
  return true;
}

TEraDays::TLoad TEraDays::Load(const std::string& path, int& error) {
  error = 0;
  eras_.clear();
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

const TEraDays::TEra* TEraDays::EraOn(const TDay& day) const {
  const auto after = std::upper_bound(eras_.begin(), eras_.end(), day,
                                      [](const TDay& d, const TEra& era) { return d < era.first; });
  return after == eras_.begin() ? nullptr : &*(after - 1);
}

std::string EraDaysProblem(TEraDays::TLoad load, int error) {
  switch (load) {
    case TEraDays::ldRead:
      return {};
    case TEraDays::ldMissing:
      return error != 0 ? ReadErrorText(error) : "not a regular file";
    case TEraDays::ldReadError:
      return ReadErrorText(error);
    case TEraDays::ldMalformed:
      return "not a table of era days";
  }
  return {};
}

}  // namespace horone
