// The conversion tables (db1, db2), the era days (db3) and the month table
// (db4) under one root,
// as the window and horone-convert read them: where they are, how each is
// read, and what a row shows for an input.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Calendar.h"
#include "EraDays.h"
#include "Reader.h"
#include "Result.h"
#include "TableSnapshot.h"

namespace horone {

enum class TTable { Western, Era };

// Western-year table for texts in "1596".."2087" or "１５９６".."２０８７"
// (unsigned byte order, proper prefix first); era-year table otherwise.
TTable SelectTable(std::string_view yearText);

// The mark of a row whose text is not found (エラー, code page 932).
inline constexpr std::string_view kErrorMark = "\x83\x47\x83\x89\x81\x5B";

// What one row shows after its lookup.
struct TRowOutcome {
  TLookupStatus status = lsNotFound;
  bool shown = false;       // the result field shows `text` on clWindow
  TResultText text;         // result text or the error mark
};

// What the row shows for the lookup's status and result.
TRowOutcome RowOutcome(std::string_view input, TLookupStatus status, const TResultText& result);

enum TTableRead {
  trAfresh,   // opened and scanned for every lookup, as it is then (the window)
  trInPlace,  // the same, up to its size at opening, a change reported (one input's table)
  trHeld,     // read once at its first use and indexed (a batch); scanned
              // in place instead when it cannot be held in memory
};

class TTables {
 public:
  // Tables under root (the working directory when empty), every one read
  // the same way.
  explicit TTables(std::string_view root = {}, TTableRead read = trAfresh);

  void SetRead(TTable table, TTableRead read) { read_[At(table)] = read; }
  // The table's path: root, db/, and its name.
  const std::string& Path(TTable table) const { return paths_[At(table)]; }

  // Looks the year text up in its table. A read error ends the scan as the
  // end of the data would; Error() tells of it.
  TLookupStatus Lookup(std::string_view yearText, TResultText& result);
  // What a row shows for the text: the lookup as written, then, when the
  // tables do not hold it, the reader (dates, blanks, ...), then the row's
  // rules. `reading`, when given, receives what the reader read.
  TRowOutcome RowFor(std::string_view text, TReading* reading = nullptr);

  // Whether the table is held in memory, read, and none of its bytes are
  // these: then no token of it holds them.
  bool HeldWithout(TTable table, std::string_view bytes) const;

  // The era days (db/db3): read once per row when the tables are read
  // afresh, once in all otherwise; null when they cannot be used.
  const TEraDays* EraDays();
  // Why the era days could not be used ("" when they could, or were not
  // needed yet).
  const std::string& EraDaysProblem() const { return eraDaysProblem_; }
  const std::string& EraDaysPath() const { return eraDaysPath_; }
  // The first era of the era days met that the tables do not hold (code
  // page 932; "" when none was) and its line in them (0 when not found).
  const std::string& UnknownEra() const { return unknownEra_; }
  int UnknownEraLine() const { return unknownEraLine_; }

  // The month table (db/db4): read once, at its first use (the window
  // makes one TTables per Convert of the rows).
  const TMonthTable* MonthTable();
  const std::string& MonthTableProblem() const { return monthTableProblem_; }
  const std::string& MonthTablePath() const { return monthTablePath_; }

  // A read error of the lookups since the last row began (or since the
  // tables were made): its errno, or kChangedWhileRead; 0 when there was
  // none.
  int Error() const { return error_; }

 private:
  class TReaderLookup;
  // Whether the tables hold the era (its first year), checked once per
  // read of the era days; the first one they do not hold is UnknownEra().
  bool EraInTables(const TEraDays::TEra& era);
  static int At(TTable table) { return static_cast<int>(table); }
  TLookupStatus Scan(TTable table, std::string_view yearText, TResultText& result);
  TLookupStatus FindHeld(TTable table, std::string_view yearText, TResultText& result);
  // The keys the reader will look up for the row's text (its parse needs
  // no tables), as far as the text alone tells them.
  void ExpectKeys(std::string_view text);
  // A lookup within a row: the answer of a scan made earlier in the row,
  // or one scan of the table for the text and the row's keys not yet
  // answered there.
  TLookupStatus ScanForRow(TTable table, std::string_view yearText, TResultText& result);

  std::string paths_[2];
  TTableRead read_[2];
  TTableSnapshot held_[2];
  enum THeld { hdUnread, hdRead, hdMissing } heldState_[2] = {hdUnread, hdUnread};
  int error_ = 0;
  // A row's keys and, once a scan of this row has seen them, their answers:
  // those a lookup of each alone would give.
  struct TRowKey {
    std::string text;
    bool decided = false;
    TLookupStatus status = lsNotFound;
    TResultText result;
  };
  static constexpr std::size_t kMostRowKeys = 4;
  TRowKey rowKeys_[kMostRowKeys];
  std::size_t rowKeyCount_ = 0;
  bool inRow_ = false;         // a row's lookups, its keys looked for with them
  bool keysExpected_ = false;  // ExpectKeys has run for the row
  std::string_view rowText_;
  std::string eraDaysPath_;
  TEraDays eraDays_;
  enum TDays { edUnread, edRead, edUnusable } eraDaysState_ = edUnread;
  std::string eraDaysProblem_;
  // Eras of the era days checked against the tables since they were read:
  // name, whether the tables hold it.
  std::vector<std::pair<std::string, bool>> erasChecked_;
  std::string unknownEra_;
  int unknownEraLine_ = 0;
  std::string monthTablePath_;
  TMonthTable monthTable_;
  TDays monthTableState_ = edUnread;
  std::string monthTableProblem_;
};

}  // namespace horone
