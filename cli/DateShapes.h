// Answers of date lines remembered per shape: the line without its month
// and day numbers (2010/#/#, 平成22年#月#日). A run's tables and calendar
// are fixed, so once the reader has read one date of a shape and said on
// which days the dates of that shape read alike (TReading::sameFrom,
// sameTo), the others on those days are answered without it.
//
// A shape is a line ending in a month and day of one or two ASCII digits,
// "<year part>年<month>月<day>日" or "<year part><sep><month><sep><day>" with
// one of / - . as both separators, or in a month alone, "<year part>年
// <month>月" or "<year part><sep><month>". The numbers' digits (one, two,
// two with a leading zero: 4, 12, 04) are answered only once the reader
// has read a line of the shape with those digits. Bounded: kMaxShapes
// shapes of up to kMaxKeyBytes before the month, kSpans spans each, and
// kMaxAnswers answers; when full it forgets them all and starts again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Calendar.h"
#include "Reader.h"
#include "Result.h"

namespace horone {

// A line cut as a shape and its numbers.
struct TDateShape {
  std::string_view line;
  std::size_t keyLength = 0;   // the line's bytes before the month
  // The month's digits << 2 | the day's: 1 one digit, 2 two with a
  // leading zero, 3 two without (0: no day).
  std::uint8_t digits = 0;
  int month = 0, day = 0;      // day 0: a year-month (a date's day is never 0)
  // The line before the month: what the shape is known by.
  std::string_view Key() const { return line.substr(0, keyLength); }
  // UTF-8 of the separator after the month: / - . or 月 (after 年).
  std::string_view Separator() const {
    return Key().ends_with("年") ? "月" : line.substr(keyLength - 1, 1);
  }
};

class TDateShapes {
 public:
  static constexpr std::size_t kMaxLineBytes = 64;
  static constexpr std::size_t kMaxKeyBytes = 24;  // of the line before the month
  static constexpr std::size_t kMaxShapes = 16384;
  static constexpr std::size_t kSpans = 3;
  static constexpr std::size_t kMaxAnswers = 16384;

  static constexpr std::size_t kTextBytes = std::size_t{1} << 18;  // of the answers
  // Bytes past the end of an answer's text that may be read.
  static constexpr std::size_t kPadding = 32;
  // A whole answer line's month and day parts, made once for every month
  // and day: a cell is its text's length in its first byte, then the text.
  static constexpr std::size_t kCell = 16;
  static constexpr std::size_t kMonthCells = 13 * kCell, kDayCells = 32 * kCell;

  // What the dates of a span answer, its texts held by the shapes.
  struct TAnswer {
    std::string_view line;  // the answer line of a date answered by its year
    // A date answered whole (令和4年4月1日\n) as the text before its month
    // (令和4年), a cell of months (13, by month: 4月; a year-month's 4月\n)
    // and of days (32, by day: 1日\n). The cells are shared by
    // the answers that end alike. Null months when no whole line was given.
    std::string_view beforeMonth;
    const char* months = nullptr;
    const char* days = nullptr;
    static std::string_view Cell(const char* cells, int i) {
      const char* const cell = cells + i * kCell;
      return {cell + 1, static_cast<unsigned char>(cell[0])};
    }
  };

  // Cuts the line as a date's shape, or else as a year-month's; false when
  // it is neither.
  static bool Cut(std::string_view line, TDateShape& shape);

  // The answer of the shape's known span that holds its day (every day of
  // its month for a year-month); null when none does or the month and day
  // are no day of the span's year.
  const TAnswer* Find(const TDateShape& shape) const { return Find<false>(shape); }
  // Find for a shape whose line has kPaddedBytes readable from its start
  // (a line of TLineReader's): its key without a branch on its length.
  const TAnswer* FindPadded(const TDateShape& shape) const { return Find<true>(shape); }
  // Remembers what the reader read for the shape's line (found), with its
  // answer line by its year or whole (either may be empty), when the
  // reading says on which days it holds.
  void Remember(const TDateShape& shape, const TReading& reading, std::string_view line,
                std::string_view wholeLine);

  std::size_t size() const { return used_; }

 private:
  // Days of one year as month * 32 + day, its months' lengths (of lengths_)
  // and its answer (of answers_).
  struct TSpan {
    std::uint16_t from, to;
    std::uint8_t lengths;
    std::uint16_t answer;
  };
  // A shape in one cache line, in the open-addressed table itself.
  struct alignas(64) TEntry {
    char key[kMaxKeyBytes];
    std::uint8_t keyLength = 0, spans = 0;  // keyLength 0: a free entry
    bool yearMonth = false;
    std::uint16_t read = 0;  // bit `digits` set: the reader has read those digits
    TSpan span[kSpans];
  };
  // The place of the shape's entry, or else of the free one it would take
  // (kNone when there is none within kProbes).
  static constexpr std::size_t kNone = ~std::size_t{0};
  template <bool kPadded>
  std::size_t Look(std::string_view key, bool yearMonth, bool& found) const;
  template <bool kPadded>
  const TAnswer* Find(const TDateShape& shape) const;
  // Twice the entries, every shape moved over; false at the bound.
  bool Grow();
  void Forget();

  // A power of two of entries, at most half of them used.
  std::vector<TEntry> entries_;
  std::size_t used_ = 0;
  std::vector<std::array<std::uint8_t, 12>> lengths_;
  std::vector<TAnswer> answers_;
  // The answers' texts one after another, kPadding bytes past the last.
  std::unique_ptr<char[]> text_;
  std::size_t textUsed_ = 0;
  // Each answer's bytes -> its place in answers_ (answers repeat across
  // shapes: a year answers every shape of its year).
  std::unordered_map<std::string, std::uint16_t> answerAt_;
  // The text after a month or day number -> its cells in text_.
  std::unordered_map<std::string, const char*> monthCells_, dayCells_;
};

}  // namespace horone
