#include "Batch.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "Convert.h"
#include "HugeBlock.h"
#include "LineReader.h"
#include "Report.h"

namespace horone {

namespace {

constexpr std::size_t kInputBytes = std::size_t{1} << 16;
// Lines looked up in the memo together.
constexpr std::size_t kGroup = 16;

}  // namespace

// Each table is held once and indexed, unless it serves one argument
// (ConvertArguments).
TBatch::TBatch(std::string_view root, int output)
    : out_(output), tables_(root, trHeld) {
  // Answers worked out are written before ICU is loaded: a damaged
  // library can end the process there.
  cp932_.BeforeLoadingIcu([this] { out_.Flush(); });
}

TBatch::TStop TBatch::Convert(std::string_view input) {
  TDateShape shape;
  const bool shaped = remember_ && TDateShapes::Cut(input, shape);
  if (shaped) {
    // The answers' texts are padded for WritePadded.
    static_assert(TDateShapes::kPadding >= TOutput::kPadding);
    using TAnswer = TDateShapes::TAnswer;
    // Answered by its shape, the line is remembered too: a column of
    // dates that repeat is then answered as one of years.
    if (const TAnswer* const answer = shapes_.FindPadded(shape); answer != nullptr) {
      if (!datesWhole_) {
        out_.WritePadded(answer->line);
        if (!memo_.resting()) memo_.Remember(input, answer->line);
        return spNone;
      }
      if (answer->months != nullptr) {
        const std::string_view month = TAnswer::Cell(answer->months, shape.month);
        const std::string_view day = shape.day != 0 ? TAnswer::Cell(answer->days, shape.day) : "";
        out_.WritePadded(answer->beforeMonth);
        out_.WritePadded(month);
        if (shape.day != 0) out_.WritePadded(day);
        if (!memo_.resting()) RememberWhole(input, {answer->beforeMonth, month, day});
        return spNone;
      }
    }
  }
  cp932_.Encode(input, yearText_);
  if (cp932_.MissedIcu() && !icuMissed_) {
    icuMissed_ = true;
    Error(0, 0, "cannot load ICU (libicuuc): inputs holding characters that code page 932 "
                "cannot hold are answered エラー");
  }
  TReading reading;
  const TRowOutcome outcome = tables_.RowFor(yearText_, &reading);
  if (outcome.status == lsTableMissing) return spTableMissing;
  if (tables_.Error() != 0) {
    error_ = tables_.Error();
    failedTable_ = tables_.Path(SelectTable(yearText_));
    return spTableError;
  }
  if (!eraDaysSaid_ && !tables_.EraDaysProblem().empty()) {
    eraDaysSaid_ = true;
    Error(0, 0, "cannot read %s: %s; dates are answered エラー", tables_.EraDaysPath().c_str(),
          tables_.EraDaysProblem().c_str());
  }
  if (!unknownEraSaid_ && !tables_.UnknownEra().empty()) {
    unknownEraSaid_ = true;
    std::string era;
    cp932_.Decode(tables_.UnknownEra(), era);
    Error(0, 0, "%s:%d: era %s is not an era of the tables; its dates are answered エラー",
          tables_.EraDaysPath().c_str(), tables_.UnknownEraLine(), era.c_str());
  }
  if (!monthTableSaid_ && !tables_.MonthTableProblem().empty()) {
    monthTableSaid_ = true;
    Error(0, 0, "cannot read %s: %s; dates before 1873 are answered エラー",
          tables_.MonthTablePath().c_str(), tables_.MonthTableProblem().c_str());
  }
  // A date the reader says others of its shape read as: remembered for them.
  const bool rememberShape = shaped && outcome.status == lsFound && reading.sameFrom != 0 &&
                             CanRemember(SelectTable(yearText_), shape);
  // The answer line written, and remembered for the input and its shape.
  const auto answer = [&](std::string_view line, bool whole) {
    out_.Write(line);
    if (remember_) memo_.Remember(input, line);
    if (rememberShape)
      shapes_.Remember(shape, reading, whole ? std::string_view() : line, whole ? line : std::string_view());
    return spNone;
  };
  // A date, year-month or fiscal year answered whole with --dates: nearly
  // every one its own answer, so it is not looked for among those shown.
  if (datesWhole_ && outcome.status == lsFound && reading.form != rfYear) {
    wholeText_ = WholeText(reading);
    cp932_.Decode(wholeText_, line_);
    line_ += '\n';
    return answer(line_, true);
  }
  if (outcome.status == lsNotFound && outcome.shown) {
    // The error mark, the answer most often not a table's: its line kept.
    if (errorLine_.empty()) {
      cp932_.Decode(kErrorMark, errorLine_);
      errorLine_ += '\n';
    }
    return answer(errorLine_, false);
  }
  cp932_.Decode(outcome.shown ? outcome.text.view() : std::string_view(), line_);
  line_ += '\n';
  return answer(line_, false);
}

void TBatch::RememberWhole(std::string_view input, std::initializer_list<std::string_view> parts) {
  char line[3 * TOutput::kPadding];
  std::size_t used = 0;
  for (const std::string_view part : parts) {
    if (used + part.size() > sizeof line) return;
    std::memcpy(line + used, part.data(), part.size());
    used += part.size();
  }
  memo_.Remember(input, {line, used});
}

bool TBatch::CanRemember(TTable table, const TDateShape& shape) {
  const std::string_view separator = shape.Separator();
  const char c = separator[0];
  const int kind = c == '/' ? 0 : c == '-' ? 1 : c == '.' ? 2 : 3;
  std::uint8_t& held = separatorHeld_[static_cast<int>(table)][kind];
  if (held == 0) {
    std::string bytes;
    cp932_.Encode(separator, bytes);
    held = tables_.HeldWithout(table, bytes) ? 2 : 1;
  }
  return held == 2;
}

int TBatch::Finish(TStop stop) {
  if (!out_.Flush()) return Error(exFailure, out_.Error(), kCannotWriteOutput);
  switch (stop) {
    case spNone:
    case spOutputError:
      return exOk;
    case spTableMissing: {
      std::string message;
      cp932_.Decode(kTableMissingText, message);
      Hint("%s", message.c_str());
      return exTableMissing;
    }
    case spTableError:
      return Error(exFailure, error_, "cannot read %s", failedTable_.c_str());
    case spInputError:
      return Error(exFailure, error_, "cannot read standard input");
  }
  return exFailure;
}

int TBatch::OutOfMemory() {
  if (!out_.Flush()) return Error(exFailure, out_.Error(), kCannotWriteOutput);
  return Error(exFailure, 0, kOutOfMemory);
}

int TBatch::ConvertArguments(const std::vector<std::string_view>& inputs) {
  // A table serving one argument is scanned in place: held in memory, a
  // large table costs more to read than to scan. ICU is not loaded for
  // this count (answers go out before it is): an input that needs it
  // counts for both tables.
  int uses[2] = {0, 0};
  for (const std::string_view input : inputs) {
    if (cp932_.EncodeUnloaded(input, yearText_)) {
      ++uses[static_cast<int>(SelectTable(yearText_))];
    } else {
      ++uses[0];
      ++uses[1];
    }
  }
  for (const TTable table : {TTable::Western, TTable::Era})
    if (uses[static_cast<int>(table)] == 1) tables_.SetRead(table, trInPlace);
  for (const std::string_view input : inputs) {
    if (const TStop stop = Convert(input); stop != spNone) return Finish(stop);
    if (out_.Error() != 0) break;
  }
  return Finish(spNone);
}

int TBatch::ConvertLines(TByteSource& input) {
  // Every table is held: an input answers alike every time it comes.
  remember_ = true;
  // On a page's start, as each read's place in the file: read() copies
  // several times slower into a block 1-31 bytes past it
  // (bench/read_placement.cpp).
  const std::unique_ptr<char, decltype(&std::free)> buffer(
      static_cast<char*>(AllocateBlock(kInputBytes + kLinePadding, false)), &std::free);
  if (buffer == nullptr) throw std::bad_alloc();
  char* const block = buffer.get();
  TLineReader lines;
  std::string_view line;
  std::string_view group[kGroup];
  std::uint64_t hashes[kGroup];
  // Most lines were seen before: their answer is written here.
  static_assert(TAnswerMemo::kPadding >= TOutput::kPadding);
  static_assert(kLinePadding >= kPaddedBytes);
  const auto answer = [this](std::string_view line, bool found, std::string_view known) {
    if (found) {
      out_.WritePadded(known);
    } else if (const TStop stop = Convert(line); stop != spNone) {
      return stop;
    }
    return out_.Error() != 0 ? spOutputError : spNone;
  };
  std::string_view known;
  for (bool ended = false; !ended;) {
    // Answers so far go out before more input is awaited (input at hand
    // is read on: the buffer then goes out when full, in whole pages).
    if (!input.Ready() && !out_.Flush()) break;
    const std::size_t got = input.Read(block, kInputBytes);
    if (got == 0) {
      lines.End();
      ended = true;
    } else {
      lines.Add(block, got);
    }
    for (;;) {
      if (memo_.OutgrowsCache()) {
        // Lines whole within the block go in groups: the memo's slots for
        // a group are asked for before the first is looked at, so that
        // their cache misses overlap.
        std::size_t n = 0;
        while (n < kGroup && lines.NextInBlock(group[n])) ++n;
        for (std::size_t i = 0; i < n; ++i) {
          hashes[i] = TAnswerMemo::HashOfPadded(group[i]);
          memo_.Prefetch(hashes[i]);
        }
        for (std::size_t i = 0; i < n; ++i) {
          const bool found = memo_.FindPadded(group[i], hashes[i], known);
          if (const TStop stop = answer(group[i], found, known); stop != spNone) return Finish(stop);
        }
        if (n > 0) continue;
      }
      // One line at a time while the memo is small.
      bool more = false;
      while ((more = lines.Next(line))) {
        const bool found = memo_.FindPadded(line, known);
        if (const TStop stop = answer(line, found, known); stop != spNone) return Finish(stop);
        if (memo_.OutgrowsCache()) break;
      }
      if (!more) break;
    }
  }
  if (input.Error() != 0) {
    error_ = input.Error();
    return Finish(spInputError);
  }
  return Finish(spNone);
}

}  // namespace horone
