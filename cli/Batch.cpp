#include "Batch.h"

#include <poll.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "Convert.h"
#include "Reader.h"

namespace horone {

namespace {

constexpr std::size_t kOutputBytes = std::size_t{1} << 16;
constexpr std::size_t kInputBytes = std::size_t{1} << 16;
// Answer lines kept for results seen before; a table holds few values.
constexpr std::size_t kShownLines = 1 << 16;

void Complain(const std::string& what, int error) {
  std::fprintf(stderr, "horone-convert: %s: %s\n", what.c_str(), std::strerror(error));
}

// Waits until the descriptor is ready for `events`.
void Await(int fd, short events) {
  pollfd wait = {fd, events, 0};
  while (::poll(&wait, 1, -1) < 0 && errno == EINTR) {
  }
}

}  // namespace

TOutput::TOutput(int fd) : fd_(fd) { buffer_.reserve(kOutputBytes); }

void TOutput::Write(std::string_view text) {
  if (buffer_.size() + text.size() > kOutputBytes) Flush();
  buffer_.append(text);
}

bool TOutput::Flush() {
  const char* p = buffer_.data();
  std::size_t left = buffer_.size();
  while (left > 0 && error_ == 0) {
    const ssize_t put = ::write(fd_, p, left);
    if (put < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK)
        Await(fd_, POLLOUT);  // a non-blocking output handed down to us
      else if (errno != EINTR)
        error_ = errno;
      continue;
    }
    p += put;
    left -= static_cast<std::size_t>(put);
  }
  buffer_.clear();
  return error_ == 0;
}

std::size_t TInputSource::Read(char* p, std::size_t n) {
  for (;;) {
    const ssize_t got = ::read(fd_, p, n);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      Await(fd_, POLLIN);  // a non-blocking input handed down to us
    } else if (errno != EINTR) {
      error_ = errno;
      return 0;
    }
  }
}

TBatch::TBatch(std::string root, int output)
    : root_(std::move(root)), out_(output), answers_(cp932_) {
  if (!root_.empty() && root_.back() != '/') root_ += '/';
}

// The batch's tables as the reader looks them up.
class TBatch::TReaderTables final : public TYearLookup {
 public:
  explicit TReaderTables(TBatch& batch) : batch_(batch) {}
  TLookupStatus Lookup(std::string_view yearText, TResultText& result) override {
    TTableSnapshot::TEntry entry;
    stop_ = batch_.Find(yearText, entry);
    if (stop_ != spNone) return stop_ == spTableMissing ? lsTableMissing : lsNotFound;
    result = entry.result;
    return entry.found ? lsFound : lsNotFound;
  }
  const TEraDays* EraDays() override { return batch_.EraDays(); }
  TStop stop() const { return stop_; }

 private:
  TBatch& batch_;
  TStop stop_ = spNone;
};

TBatch::TStop TBatch::Convert(std::string_view input) {
  cp932_.Encode(input, yearText_);
  TTableSnapshot::TEntry entry;
  if (const TStop stop = Find(yearText_, entry); stop != spNone) return stop;
  if (!entry.found && !yearText_.empty() && input.size() <= kLineBound) {
    TReaderTables tables(*this);
    TReading reading;
    const TLookupStatus status = ReadYearText(yearText_, tables, reading);
    if (tables.stop() != spNone) return tables.stop();
    entry.found = status == lsFound;
    if (entry.found && datesWhole_ && reading.form != rfYear) {
      std::string line;
      cp932_.Decode(reading.whole, line);
      out_.Write(line + '\n');
      return spNone;
    }
    entry.result = reading.year;
  }
  return Answer(entry);
}

const TEraDays* TBatch::EraDays() {
  if (eraDaysState_ == edUnread) {
    const std::string path = root_ + EraDaysPath();
    int error = 0;
    const TEraDays::TLoad load = eraDays_.Load(path, error);
    eraDaysState_ = load == TEraDays::ldRead ? edRead : edUnusable;
    if (load != TEraDays::ldRead)
      std::fprintf(stderr, "horone-convert: cannot read %s: %s; dates are answered エラー\n",
                   path.c_str(), EraDaysProblem(load, error).c_str());
  }
  return eraDaysState_ == edRead ? &eraDays_ : nullptr;
}

TBatch::TStop TBatch::Find(std::string_view yearText, TTableSnapshot::TEntry& entry) {
  const TTable table = SelectTable(yearText);
  if (oneUse_[table]) {
    // Scanned in place: held in memory, a large table costs more to
    // read than to scan. A date's year is looked up after it, in a table
    // read whole.
    oneUse_[table] = false;
    int readError = 0;
    const TLookupStatus status = LookupYear(yearText, entry.result, root_, &readError);
    if (status == lsTableMissing) return spTableMissing;
    if (readError != 0) {
      error_ = readError;
      failedTable_ = root_ + TablePath(table);
      return spTableError;
    }
    entry.found = status == lsFound;
    return spNone;
  }
  if (state_[table] == tsUnread) {
    const std::string path = root_ + TablePath(table);
    switch (tables_[table].Load(path, error_)) {
      case TTableSnapshot::ldRead:
        state_[table] = tsRead;
        break;
      case TTableSnapshot::ldMissing:
        state_[table] = tsMissing;
        break;
      case TTableSnapshot::ldReadError:
        failedTable_ = path;
        return spTableError;
    }
  }
  if (state_[table] == tsMissing) return spTableMissing;
  entry = tables_[table].Find(yearText);
  return spNone;
}

TBatch::TStop TBatch::Answer(const TTableSnapshot::TEntry& entry) {
  if (!entry.found) {
    out_.Write(answers_.NotFound(yearText_));
    return spNone;
  }
  const std::string key(entry.result.view());
  const auto known = shown_.find(key);
  if (known != shown_.end()) {
    out_.Write(known->second);
    return spNone;
  }
  std::string line;
  answers_.Found(entry.result, line);
  out_.Write(line);
  if (shown_.size() < kShownLines) shown_.emplace(key, std::move(line));
  return spNone;
}

int TBatch::Finish(TStop stop) {
  if (!out_.Flush()) {
    Complain("cannot write standard output", out_.Error());
    return exFailure;
  }
  switch (stop) {
    case spNone:
      return exOk;
    case spTableMissing: {
      std::string message;
      cp932_.Decode(kTableMissingText, message);
      std::fprintf(stderr, "%s\n", message.c_str());
      return exTableMissing;
    }
    case spTableError:
      Complain("cannot read " + failedTable_, error_);
      return exFailure;
    case spInputError:
      Complain("cannot read standard input", error_);
      return exFailure;
    case spOutOfMemory:
      std::fputs("horone-convert: out of memory\n", stderr);
      return exFailure;
  }
  return exFailure;
}

int TBatch::ConvertArguments(const std::vector<std::string_view>& inputs) {
  try {
    return RunArguments(inputs);
  } catch (const std::bad_alloc&) {
    return Finish(spOutOfMemory);
  }
}

int TBatch::ConvertLines(TByteSource& input) {
  try {
    return RunLines(input);
  } catch (const std::bad_alloc&) {
    return Finish(spOutOfMemory);
  }
}

int TBatch::RunArguments(const std::vector<std::string_view>& inputs) {
  int uses[2] = {0, 0};
  for (const std::string_view input : inputs) {
    cp932_.Encode(input, yearText_);
    ++uses[SelectTable(yearText_)];
  }
  for (const TTable table : {tbWestern, tbEra}) oneUse_[table] = uses[table] == 1;
  for (const std::string_view input : inputs) {
    if (const TStop stop = Convert(input); stop != spNone) return Finish(stop);
    if (out_.Error() != 0) break;
  }
  return Finish(spNone);
}

int TBatch::RunLines(TByteSource& input) {
  std::unique_ptr<char[]> block(new char[kInputBytes]);
  TLineReader lines;
  std::string_view line;
  for (bool ended = false; !ended;) {
    // Answers so far go out before more input is awaited.
    if (!out_.Flush()) break;
    const std::size_t got = input.Read(block.get(), kInputBytes);
    if (got == 0) {
      lines.End();
      ended = true;
    } else {
      lines.Add(block.get(), got);
    }
    while (lines.Next(line)) {
      if (const TStop stop = Convert(line); stop != spNone) return Finish(stop);
      if (out_.Error() != 0) return Finish(spNone);
    }
  }
  if (input.Error() != 0) {
    error_ = input.Error();
    return Finish(spInputError);
  }
  return Finish(spNone);
}

bool FindRoot(const char* dataFromBin, std::string& root, int& error) {
  // Whether dir/db holds a table; false with error when it cannot be told.
  auto holdsTables = [&error](const std::string& dir) {
    for (const char* table : {"db/db1", "db/db2"}) {
      struct stat info;
      if (::stat((dir + table).c_str(), &info) == 0) return true;
      if (errno != ENOENT && errno != ENOTDIR) {
        error = errno;
        return false;
      }
    }
    return false;
  };
  error = 0;
  root.clear();
  if (holdsTables("")) return true;
  if (error != 0) return false;
  char exe[4096];
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return true;
  std::string dir(exe, static_cast<std::size_t>(n));
  dir.erase(dir.rfind('/') + 1);
  const std::string installed = dir + dataFromBin + "/";
  if (holdsTables(installed)) root = installed;
  error = 0;  // the installed tables are only the last resort
  return true;
}

}  // namespace horone
