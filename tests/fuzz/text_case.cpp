#include "text_case.h"

#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "Convert.h"
#include "Cp932.h"
#include "Batch.h"
#include "Calendar.h"
#include "Reader.h"
#include "TableDir.h"
#include "TableScan.h"

#ifndef HORONE_SOURCE_DIR
#error "HORONE_SOURCE_DIR names the source tree (for db/)"
#endif

namespace horone::fuzz {

namespace {

// Lines added to both tables: results that are not code page 932, or that
// only a '?' (a character code page 932 cannot hold) finds.
const std::string kOddLines =
    "\x82\xA0,\x80\xFD\xA0" "1\n"                  // あ: bytes outside code page 932
    "\x82\xA2,\x81" "1\n"                          // い: lead byte without trail
    "\x82\xA4,\x81\x7F" "2\n"                      // う: trail byte out of range
    "\x82\xA6,\xEF\x40" "3\n"                      // え: unassigned pair
    "\x82\xA8,\x87\x40" "4\n"                      // お: NEC special
    "\x82\xA9,\xFA\x40" "5\n"                      // か: IBM extension
    "\x82\xAA,\x83\x47\x83\x89\x81\x5B" "1234567890123\n"  // が: 19 bytes
    "?,qm1\n??,qm2\n"
    "\x81\x60,wave1\n\x81\x5C,dash1\n"
    "1600\x82\xA0,\x80\xFD\xA0" "1\n1600?,qm3\n"
    "2000\x81\x60,wave2\n";

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Four roots: both tables, no db1, no db2, neither.
class TTextWorld {
 public:
  TTextWorld() {
    const std::filesystem::path source = HORONE_SOURCE_DIR;
    // Cut to a few KiB to keep each lookup cheap: the last years of the
    // Western table, the Heisei and Reiwa lines of the era table.
    std::string db1 = ReadWhole(source / "db" / "db1");
    // Days before 1873 too: the Western years and era years of 元禄
    // (1688-1704), with the shipped era days and month table.
    const std::string westernAll = db1;
    db1 = db1.substr(db1.find('\n', db1.size() - std::min<std::size_t>(db1.size(), 6000)) + 1);
    db1 += Lines(westernAll, {"1688", "1689", "169", "170"}, 6000, true);
    db1 += kOddLines;
    const std::string all = ReadWhole(source / "db" / "db2");
    std::string db2 = Lines(all, {"\x95\xBD\x90\xAC", "\x97\xDF\x98\x61"}, 6000);  // 平成, 令和
    db2 += Lines(all, {"\x8C\xB3\x98\x5C"}, 6000);  // 元禄
    db2 += kOddLines;
    tables_[0] = db1;
    tables_[1] = db2;
    const std::string db3 = ReadWhole(source / "db" / "db3");
    TMemorySource days(db3);
    if (!eraDays_.Read(days, db3.size())) throw std::runtime_error("db/db3 is unreadable");
    const std::string db4 = ReadWhole(source / "db" / "db4");
    TMemorySource months(db4);
    if (!months_.Read(months, db4.size())) throw std::runtime_error("db/db4 is unreadable");
    for (int k = 0; k < 4; ++k) {
      if (!(k & 1)) dirs_[k].Write("db1", db1);
      if (!(k & 2)) dirs_[k].Write("db2", db2);
      dirs_[k].Write("db3", db3);
      dirs_[k].Write("db4", db4);
    }
  }
  std::string root(int k) const { return dirs_[k].root(); }
  // The table's bytes; null when it is missing under root k.
  const std::string* Table(int k, TTable table) const {
    return (k & (table == TTable::Western ? 1 : 2)) ? nullptr : &tables_[static_cast<int>(table)];
  }
  const TEraDays& eraDays() const { return eraDays_; }
  const TMonthTable& months() const { return months_; }

 private:
  // The table's lines that hold one of the pieces (at their start when
  // `keys`), up to about `budget` bytes.
  static std::string Lines(const std::string& table, std::initializer_list<std::string_view> pieces,
                           std::size_t budget, bool keys = false) {
    std::string lines;
    for (std::size_t at = 0; at < table.size() && lines.size() < budget;) {
      std::size_t end = table.find('\n', at);
      end = end == std::string::npos ? table.size() : end + 1;
      const std::string_view line(table.data() + at, end - at);
      for (const std::string_view piece : pieces)
        if (keys ? line.starts_with(piece) : line.find(piece) != line.npos) {
          lines += line;
          break;
        }
      at = end;
    }
    return lines;
  }

  testing::TTableDir dirs_[4];
  std::string tables_[2];
  TEraDays eraDays_;
  TMonthTable months_;
};

// The input in blocks of one size.
class TBlockSource final : public TByteSource {
 public:
  TBlockSource(std::string_view bytes, std::size_t block) : bytes_(bytes), block_(block) {}
  std::size_t Read(char* p, std::size_t n) override {
    const std::size_t count = std::min({n, block_, bytes_.size() - at_});
    std::memcpy(p, bytes_.data() + at_, count);
    at_ += count;
    return count;
  }

 private:
  std::string_view bytes_;
  std::size_t block_;
  std::size_t at_ = 0;
};

// The batch's exit status and everything it wrote.
std::string RunBatch(const std::string& root, std::string_view input, std::size_t block,
                     int& status) {
  const int fd = ::memfd_create("horone-fuzz-output", MFD_CLOEXEC);
  if (fd < 0) throw std::runtime_error("memfd_create failed");
  {
    TBatch batch(root, fd);
    TBlockSource source(input, block);
    status = batch.ConvertLines(source);
  }
  std::string output;
  char buffer[4096];
  ::lseek(fd, 0, SEEK_SET);
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) output.append(buffer, got);
  ::close(fd);
  return output;
}

// The window's row for the text, with LookupYear's scan over the table in
// memory instead of the file (the first line of each case goes through the
// file as well).
TLookupStatus ScanWorld(const TTextWorld& world, int k, std::string_view text, TResultText& result) {
  const std::string* table = world.Table(k, SelectTable(text));
  if (table == nullptr) return lsTableMissing;
  TMemorySource source(*table);
  return ScanTable(source, table->size(), text, result);
}

// The world's tables as the reader looks them up.
class TWorldTables final : public TYearLookup {
 public:
  TWorldTables(const TTextWorld& world, int k) : world_(world), k_(k) {}
  TLookupStatus Lookup(std::string_view text, TResultText& result) override {
    return ScanWorld(world_, k_, text, result);
  }
  const TEraDays* EraDays() override { return &world_.eraDays(); }
  const TMonthTable* MonthTable() override { return &world_.months(); }
  bool EraInTables(const TEraDays::TEra& era) override {
    TResultText year;
    return ScanWorld(world_, k_, era.name + "1", year) != lsNotFound;
  }

 private:
  const TTextWorld& world_;
  int k_;
};

TRowOutcome WindowRow(const TTextWorld& world, int k, std::string_view text) {
  TResultText result;
  TLookupStatus status = ScanWorld(world, k, text, result);
  if (status == lsNotFound) {
    TWorldTables tables(world, k);
    TReading reading;
    status = ReadYearText(text, tables, reading);
    result = reading.year;
  }
  return RowOutcome(text, status, result);
}

bool SameRow(const TRowOutcome& a, const TRowOutcome& b) {
  return a.status == b.status && a.shown == b.shown &&
         (!a.shown || a.text.view() == b.text.view());
}

std::string Hex(std::string_view s) {
  std::string out;
  for (unsigned char c : s.substr(0, 64)) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", c);
    out += hex;
  }
  if (s.size() > 64) out += "...";
  return out + " (" + std::to_string(s.size()) + " bytes)";
}

}  // namespace

bool IsValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n;
    char32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      n = 2, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 3, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 4, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      const unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = cp << 6 | (t & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

std::string CheckTextCase(const std::uint8_t* data, std::size_t size) {
  static TTextWorld world;

  const std::uint8_t head = size > 0 ? data[0] : 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + (size > 0), size - (size > 0));
  const std::size_t block = (head & 0x0F) ? std::size_t{1} << ((head & 0x0F) - 1) : input.size();
  const int k = (head >> 4) & 3;

  int status = -1;
  const std::string output = RunBatch(world.root(k), input, std::max<std::size_t>(block, 1), status);

  // What the window shows for each line typed whole into a row: without
  // its LF, a CR before it, and a byte-order mark that starts the input.
  std::string expected;
  int expectedStatus = exOk;
  std::size_t lineNumber = 0;
  for (std::size_t lineStart = 0; lineStart < input.size(); ++lineNumber) {
    std::size_t lineEnd = input.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = input.size();
    std::string_view whole = input.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    if (!whole.empty() && whole.back() == '\r') whole.remove_suffix(1);
    if (lineNumber == 0 && whole.starts_with("\xEF\xBB\xBF")) whole.remove_prefix(3);
    const std::string windowText = EncodeCp932(whole);
    const TRowOutcome row = WindowRow(world, k, windowText);
    if (lineNumber == 0 && !SameRow(row, RowFor(windowText, world.root(k))))
      return "the table file and its bytes differ, line " + Hex(whole);
    if (row.status == lsTableMissing) {
      expectedStatus = exTableMissing;
      break;
    }
    expected += (row.shown ? DecodeCp932(row.text.view()) : std::string()) + "\n";
  }
  if (status != expectedStatus)
    return "status " + std::to_string(status) + ", want " + std::to_string(expectedStatus);
  if (output != expected) {
    std::size_t at = 0;
    while (at < output.size() && at < expected.size() && output[at] == expected[at]) ++at;
    return "output " + Hex(output.substr(at)) + ", window " + Hex(expected.substr(at)) +
           " after " + std::to_string(at) + " bytes";
  }
  if (!IsValidUtf8(output)) return "invalid UTF-8 " + Hex(output);
  if (output.find('\0') != std::string::npos) return "NUL in output";
  return {};
}

}  // namespace horone::fuzz
