#include "fuzz_case.h"

#include <fcntl.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "Lookup.h"
#include "TableScan.h"
#include "TableSnapshot.h"
#include "naive_lookup.h"

namespace horone::fuzz {

namespace {

class TReader {
 public:
  TReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t left() const { return size_ - at_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::size_t Int24() {
    std::size_t v = Byte();
    v |= std::size_t{Byte()} << 8;
    return v | std::size_t{Byte()} << 16;
  }
  std::string Bytes(std::size_t n) {
    n = std::min(n, left());
    std::string s(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return s;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

struct TFill {
  std::size_t position, count;
  std::string pattern;
};

TFill ReadFill(TReader& in) {
  TFill fill;
  fill.position = in.Int24();
  fill.count = in.Byte();
  fill.count |= std::size_t{in.Byte()} << 8;
  if (const std::uint8_t scale = in.Byte(); scale >= 0xE0)
    fill.count += std::size_t{1} << ((scale - 0xE0) % 22);
  const std::size_t length = 1 + (in.Byte() & 3);
  fill.pattern = in.Bytes(4);
  fill.pattern.resize(length, '\0');
  return fill;
}

void ApplyFill(std::string& table, const TFill& fill, std::size_t maxTable) {
  const std::size_t count =
      std::min(fill.count, maxTable - std::min(maxTable, table.size()));
  std::string run = fill.pattern;
  while (run.size() < count) run += run;
  run.resize(count);
  table.insert(fill.position % (table.size() + 1), run);
}

// The lowest free descriptor number.
int LowestFreeDescriptor() {
  const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) ::close(fd);
  return fd;
}

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out + "\"";
}

const char* StatusName(TLookupStatus s) {
  switch (s) {
    case lsFound: return "lsFound";
    case lsNotFound: return "lsNotFound";
    case lsTableMissing: return "lsTableMissing";
  }
  return "?";
}

// The verdict on one case: empty when the lookup agrees with the model and
// `extra` (a fault seen on the side) is empty.
std::string Compare(const TFuzzCase& c, TLookupStatus status, const TResultText& got,
                    const naive::TNaiveOutcome& want, const std::string& extra) {
  std::string diff;
  if (status != want.status) {
    diff = std::string("status ") + StatusName(status) + ", model " + StatusName(want.status);
  } else if (status == lsFound) {
    if (got.view() != want.result || got.bytes[got.length] != '\0')
      diff = "result " + Quote(std::string(got.view())) + ", model " + Quote(want.result);
  }
  diff += extra;
  if (!diff.empty())
    diff += " (year " + Quote(c.yearText) + ", table of " + std::to_string(c.table.size()) +
            " bytes)";
  return diff;
}

constexpr std::size_t kMaxChosenReads = 4096;

// Hands out the table in blocks of the given sizes, in turn; notes a read
// after the end, or one asking for nothing.
class TBlockedSource final : public TByteSource {
 public:
  TBlockedSource(const std::string& bytes, const std::vector<std::size_t>& sizes)
      : bytes_(bytes), sizes_(sizes) {}
  std::size_t Read(char* p, std::size_t n) override {
    if (ended_) misread_ = " read after the end";
    if (n == 0) misread_ = " read of 0 bytes";
    std::size_t count = std::min(n, bytes_.size() - at_);
    // After kMaxChosenReads, every read gets all it asks for: a table of
    // 64 KiB in 1-byte reads would cost a millisecond a case.
    if (!sizes_.empty() && turn_ < kMaxChosenReads)
      count = std::min(count, sizes_[turn_++ % sizes_.size()]);
    std::memcpy(p, bytes_.data() + at_, count);
    at_ += count;
    ended_ = count == 0;
    return count;
  }
  const std::string& misread() const { return misread_; }

 private:
  const std::string& bytes_;
  const std::vector<std::size_t>& sizes_;
  std::size_t at_ = 0, turn_ = 0;
  bool ended_ = false;
  std::string misread_;
};

}  // namespace

void KeepHeap() {
  ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
  ::mallopt(M_MMAP_THRESHOLD, 1 << 30);
}

TFuzzCase DecodeInput(const std::uint8_t* data, std::size_t size, std::size_t maxTable) {
  TReader in(data, size);
  TFuzzCase c;
  const std::uint8_t head = in.Byte();
  if (size == 1 && (head & 0x80)) {
    c.noTable = true;
    return c;
  }
  const std::size_t yearLength = head & 0x1F;
  TFill fills[2];
  int fillCount = 0;
  if (head & 0x20) fills[fillCount++] = ReadFill(in);
  if (head & 0x40) fills[fillCount++] = ReadFill(in);
  const bool yearFromTable = head & 0x80;
  const std::size_t offset = yearFromTable ? in.Int24() : 0;
  if (!yearFromTable) c.yearText = in.Bytes(yearLength);
  c.table = in.Bytes(in.left());
  for (int i = 0; i < fillCount; ++i) ApplyFill(c.table, fills[i], maxTable);
  if (yearFromTable) c.yearText = c.table.substr(offset % (c.table.size() + 1), yearLength);
  return c;
}

void TFuzzDir::Prepare(const TFuzzCase& c) const {
  const bool western = naive::SelectsWesternTable(c.yearText);
  Remove(western ? "db2" : "db1");
  if (c.noTable)
    Remove(western ? "db1" : "db2");
  else
    Write(western ? "db1" : "db2", c.table);
}

std::string CheckCase(const TFuzzCase& c, const TFuzzDir& dir) {
  dir.Prepare(c);
  const naive::TNaiveOutcome want = naive::NaiveLookupYear(c.yearText, dir.path());
  const int freeBefore = LowestFreeDescriptor();
  TResultText got;
  const TLookupStatus status = LookupYear(c.yearText, got, dir.root());
  const int freeAfter = LowestFreeDescriptor();
  return Compare(c, status, got, want, freeBefore != freeAfter ? " table left open" : "");
}

TMemoryCase DecodeMemoryInput(const std::uint8_t* data, std::size_t size) {
  TMemoryCase c;
  std::size_t at = 0;
  const std::uint8_t head = size > 0 ? data[at++] : 0;
  c.sizeHint = !(head & 0x08);
  for (int k = head & 0x07; k > 0 && at < size; --k) {
    const std::uint8_t b = data[at++];
    c.blockSizes.push_back(b < 0xC0 ? b + std::size_t{1} : (b - std::size_t{0xBF}) << 10);
  }
  c.lookup = DecodeInput(data + at, size - at, kMaxMemoryTable);
  return c;
}

std::string CheckMemoryCase(const TMemoryCase& c) {
  TBlockedSource source(c.lookup.table, c.blockSizes);
  const naive::TNaiveOutcome want = naive::ScanTableBytes(c.lookup.yearText, c.lookup.table);
  TResultText got;
  const TLookupStatus status =
      ScanTable(source, c.sizeHint ? c.lookup.table.size() : 0, c.lookup.yearText, got);
  return Compare(c.lookup, status, got, want, source.misread());
}

TSnapshotCase DecodeSnapshotInput(const std::uint8_t* data, std::size_t size) {
  TReader in(data, size);
  // Each further year text: a piece of the table, or bytes of its own.
  struct TTextChoice {
    std::uint8_t head;
    std::size_t offset;
    std::string bytes;
  };
  std::vector<TTextChoice> choices;
  for (int q = in.Byte() & 7; q > 0 && in.left() > 0; --q) {
    TTextChoice choice{in.Byte(), 0, {}};
    if (choice.head & 0x80)
      choice.offset = in.Int24();
    else
      choice.bytes = in.Bytes(choice.head & 0x1F);
    choices.push_back(std::move(choice));
  }
  const std::size_t used = size - in.left();
  TSnapshotCase c;
  c.memory = DecodeMemoryInput(data + used, size - used);
  const std::string& table = c.memory.lookup.table;
  c.yearTexts.push_back(c.memory.lookup.yearText);
  for (const TTextChoice& choice : choices)
    c.yearTexts.push_back(choice.head & 0x80
                              ? table.substr(choice.offset % (table.size() + 1), choice.head & 0x1F)
                              : choice.bytes);
  return c;
}

std::string CheckSnapshotCase(const TSnapshotCase& c) {
  const std::string& table = c.memory.lookup.table;
  // `snapshot` is used as horone-convert uses it: Find scans and builds the
  // index in slices; FindInIndex builds it whole. `other` only scans.
  TTableSnapshot snapshot, other;
  snapshot.LoadBytes(table);
  other.LoadBytes(table);
  // The entry against ScanTable's answer; empty when they agree.
  auto check = [&](const char* way, std::size_t i, const TTableSnapshot::TEntry entry,
                   TLookupStatus status, const TResultText& got) {
    naive::TNaiveOutcome want{status, std::string(got.view())};
    if (status != lsFound) want.result.clear();
    const TFuzzCase one{c.yearTexts[i], table, false};
    std::string diff = Compare(one, entry.found ? lsFound : lsNotFound, entry.result, want, "");
    if (!diff.empty())
      diff = std::string(way) + " of year text " + std::to_string(i) + ": " + diff +
             " [snapshot against ScanTable]";
    return diff;
  };
  TLookupStatus firstStatus = lsNotFound;
  TResultText firstResult;
  for (std::size_t i = 0; i < c.yearTexts.size(); ++i) {
    const std::string& yearText = c.yearTexts[i];
    TBlockedSource source(table, c.memory.blockSizes);
    TResultText got;
    const TLookupStatus status =
        ScanTable(source, c.memory.sizeHint ? table.size() : 0, yearText, got);
    std::string diff = source.misread();
    if (i == 0) {
      const TFuzzCase one{yearText, table, false};
      diff = Compare(one, status, got, naive::ScanTableBytes(yearText, table), diff);
      firstStatus = status;
      firstResult = got;
    }
    if (diff.empty()) diff = check("Find", i, snapshot.Find(yearText), status, got);
    if (diff.empty()) diff = check("Scan", i, other.Scan(yearText), status, got);
    TTableSnapshot::TEntry indexed;
    // An index dropped for its size leaves the scans, checked above.
    if (diff.empty() && i > 0 && snapshot.FindInIndex(yearText, indexed))
      diff = check("FindInIndex", i, indexed, status, got);
    if (!diff.empty()) return diff;
  }
  TTableSnapshot::TEntry indexed;
  if (!snapshot.FindInIndex(c.yearTexts[0], indexed)) return {};
  return check("FindInIndex", 0, indexed, firstStatus, firstResult);
}

}  // namespace horone::fuzz
