// horone-convert's batch: each input converted to its answer line through
// the tables of one run, and the run's exit status.
#pragma once

#include <unistd.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "AnswerMemo.h"
#include "Cp932.h"
#include "DateShapes.h"
#include "Output.h"
#include "Report.h"
#include "TableScan.h"
#include "Tables.h"

namespace horone {

class TBatch {
 public:
  // Tables under root (the working directory when empty); answers go to
  // `output`.
  explicit TBatch(std::string_view root, int output = STDOUT_FILENO);

  // Dates, year-months and fiscal years are answered whole (2019年4月30日)
  // rather than as their year.
  void AnswerDatesWhole(bool whole) { datesWhole_ = whole; }

  // Converts each input, or each line of the input; returns the exit
  // status, its message written to standard error. Memory running out
  // throws std::bad_alloc: OutOfMemory then ends the run.
  int ConvertArguments(const std::vector<std::string_view>& inputs);
  int ConvertLines(TByteSource& input);
  // Writes the answers so far and reports that memory ran out; the status.
  int OutOfMemory();

 private:
  enum TStop { spNone, spTableMissing, spTableError, spInputError, spOutputError };
  // One input through its date shape or the tables (ConvertLines has
  // looked for it in the memo first).
  TStop Convert(std::string_view input);
  // Whether the dates of the shape, whose texts the table picks, can be
  // remembered: the table holds no token with their separator.
  bool CanRemember(TTable table, const TDateShape& shape);
  // Remembers the input's answer line, given in parts.
  void RememberWhole(std::string_view input, std::initializer_list<std::string_view> parts);
  // Flushes the answers and reports what stopped the run.
  int Finish(TStop stop);

  TOutput out_;
  TCp932 cp932_;
  TTables tables_;
  std::string yearText_;
  bool icuMissed_ = false;      // the warning was given
  bool eraDaysSaid_ = false;    // why the era days cannot be used was said
  bool unknownEraSaid_ = false;  // an era of the era days the tables lack was named
  bool monthTableSaid_ = false;  // why the month table cannot be used was said
  bool datesWhole_ = false;
  int error_ = 0;               // errno of the failure that stopped the run
  std::string failedTable_;     // the table a read failed on
  std::string wholeText_, line_;  // a whole answer and its line, reused
  std::string errorLine_;         // the error mark's line, once decoded
  TAnswerMemo memo_;            // input -> its line, when remember_
  TDateShapes shapes_;          // date shapes -> their answers, when remember_
  // Per table and separator (/ - . 月): 0 not yet asked, 1 it may hold it,
  // 2 it does not.
  std::uint8_t separatorHeld_[2][4] = {};
  bool remember_ = false;
};

}  // namespace horone
