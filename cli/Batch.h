// horone-convert's batch: the tables of one run, read once each, the
// conversion of each input to its answer line, the output, and the one way
// out with the exit status.
#pragma once

#include <unistd.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Cp932.h"
#include "EraDays.h"
#include "InputLine.h"
#include "TableScan.h"
#include "TableSnapshot.h"

namespace horone {

enum TExit { exOk = 0, exTableMissing = 1, exUsage = 2, exFailure = 3 };

// A descriptor written through a buffer. A full non-blocking one is waited
// for; the first failure stops all writing.
class TOutput {
 public:
  explicit TOutput(int fd);
  void Write(std::string_view text);
  bool Flush();
  int Error() const { return error_; }

 private:
  int fd_;
  std::string buffer_;
  int error_ = 0;
};

// Standard input, or another descriptor; a non-blocking one is waited for.
class TInputSource final : public TByteSource {
 public:
  explicit TInputSource(int fd = STDIN_FILENO) : fd_(fd) {}
  std::size_t Read(char* p, std::size_t n) override;
  int Error() const override { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

class TBatch {
 public:
  // Tables under root (the working directory when empty); answers go to
  // `output`.
  explicit TBatch(std::string root, int output = STDOUT_FILENO);

  // Dates, year-months and fiscal years are answered whole (2019年4月30日)
  // rather than as their year.
  void AnswerDatesWhole(bool whole) { datesWhole_ = whole; }

  // Converts each input, or each line of the input; returns the exit
  // status, its message written to standard error.
  int ConvertArguments(const std::vector<std::string_view>& inputs);
  int ConvertLines(TByteSource& input);

 private:
  enum TStop { spNone, spTableMissing, spTableError, spInputError, spOutOfMemory };
  int RunArguments(const std::vector<std::string_view>& inputs);
  int RunLines(TByteSource& input);
  class TReaderTables;
  TStop Convert(std::string_view input);
  // The year text looked up in its table, read once.
  TStop Find(std::string_view yearText, TTableSnapshot::TEntry& entry);
  TStop Answer(const TTableSnapshot::TEntry& entry);
  // The era days, read at their first use; null, said once on standard
  // error, when they cannot be used.
  const TEraDays* EraDays();
  // The one way out: flushes the answers and reports what stopped the run.
  int Finish(TStop stop);

  std::string root_;
  TOutput out_;
  TCp932 cp932_;
  TAnswerLines answers_;
  std::string yearText_;
  TTableSnapshot tables_[2];
  enum TState { tsUnread, tsRead, tsMissing } state_[2] = {tsUnread, tsUnread};
  bool oneUse_[2] = {false, false};  // the table serves one argument
  int error_ = 0;               // errno of the failure that stopped the run
  std::string failedTable_;     // the table a read failed on
  std::unordered_map<std::string, std::string> shown_;  // result text -> its line
  bool datesWhole_ = false;
  TEraDays eraDays_;
  enum { edUnread, edRead, edUnusable } eraDaysState_ = edUnread;
};

// Where the tables are: ./db when it holds a table, else the installed
// tables beside the program (dataFromBin, relative to the program's
// folder), else the working directory, where the missing table is then
// reported. False, with errno, when ./db cannot be examined.
bool FindRoot(const char* dataFromBin, std::string& root, int& error);

}  // namespace horone
