// Lookup and Convert benchmarks. Run: build/bench/horone_bench
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <fcntl.h>
#include <unistd.h>

#include "Calendar.h"
#include "Convert.h"
#include "EraDays.h"
#include "HugeBlock.h"
#include "Lookup.h"
#include "Cp932.h"
#include "TableDir.h"

namespace {

using namespace horone;

class TSilentRows : public TRowOperations {
 public:
  explicit TSilentRows(std::array<std::string, kRowCount> inputs) : inputs_(std::move(inputs)) {}
  std::string ReadInput(int row) override { return inputs_[row - 1]; }
  void SetResultColor(int, TResultColor) override {}
  void SetResultText(int, std::string_view text) override { benchmark::DoNotOptimize(text); }
  void ShowTableMissing(std::string_view, std::string_view) override { missing = true; }
  bool missing = false;

 private:
  std::array<std::string, kRowCount> inputs_;
};

// Ten rows over the shipped tables: half Western, half era years.
const std::array<std::string, kRowCount> kFoundRows = {
    "2010", "1596", "2087", "\x82\x51\x82\x4F\x82\x50\x82\x4F" /* ２０１０ */, "1868",
    "\x95\xBD\x90\xAC" "22" /* 平成22 */, "\x97\xDF\x98\x61" "69" /* 令和69 */,
    "\x8C\x63\x92\xB7" "1" /* 慶長1 */, "H22", "\x96\xBE\x8E\xA1\x8C\xB3" /* 明治元 */};

void BM_ConvertTenRows(benchmark::State& state, std::array<std::string, kRowCount> rows) {
  TSilentRows ops(std::move(rows));
  for (auto _ : state) ConvertRows(ops, HORONE_SOURCE_DIR);
  if (ops.missing) state.SkipWithError("shipped tables missing");
}
BENCHMARK_CAPTURE(BM_ConvertTenRows, shipped_mixed, kFoundRows)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ConvertTenRows, shipped_not_found,
                  std::array<std::string, kRowCount>{"2088", "644", "x", "H100", "A1", "B2",
                                                     "C3", "D4", "E5", "F6"})
    ->Unit(benchmark::kMicrosecond);

// Ten date rows, each read after its lookup fails: a date's year costs one
// or more lookups more, and a read of the era days.
std::array<std::string, kRowCount> DateRows() {
  const char* const dates[kRowCount] = {"1989年1月7日", "2019/4/30", "R1.5.1", "平成22年4月1日",
                                        "2010-04-01", "令和7年度", "2019年4月", "H22.4.1",
                                        "昭和64年1月7日", "1912/7/30"};
  std::array<std::string, kRowCount> rows;
  for (int row = 0; row < kRowCount; ++row) rows[row] = EncodeCp932(dates[row]);
  return rows;
}
BENCHMARK_CAPTURE(BM_ConvertTenRows, shipped_dates, DateRows())->Unit(benchmark::kMicrosecond);

// Ten days before 1873 in both directions: the era days and the month
// table read, the lunisolar day worked out, the era year confirmed.
std::array<std::string, kRowCount> OldDateRows() {
  const char* const dates[kRowCount] = {"元禄15年12月14日", "1703/1/30", "慶長5年9月15日",
                                        "1600/10/21", "天保14年閏9月朔日", "1843/10/23",
                                        "天正10年6月2日", "1582/6/21", "明治5年12月2日",
                                        "1868/10/23"};
  std::array<std::string, kRowCount> rows;
  for (int row = 0; row < kRowCount; ++row) rows[row] = EncodeCp932(dates[row]);
  return rows;
}
BENCHMARK_CAPTURE(BM_ConvertTenRows, shipped_old_dates, OldDateRows())
    ->Unit(benchmark::kMicrosecond);

// The floor: ten open + read + close of the era table, nothing else.
void BM_TenReadsOfEraTable(benchmark::State& state) {
  const std::string path = std::string(HORONE_SOURCE_DIR) + "/db/db2";
  // At a page's start, not where the allocator happens to put it: the
  // kernel's copy of a read into a destination 1-31 bytes past the file
  // offset's place in its page is about six times slower here
  // (bench/read_placement.cpp), and a fresh block of this size sits at a
  // page's start + 16.
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  const std::unique_ptr<char, decltype(&std::free)> buffer(
      static_cast<char*>(AllocateBlock(kBlock, false)), &std::free);
  char* const block = buffer.get();
  if (block == nullptr) {
    state.SkipWithError("no memory");
    return;
  }
  for (auto _ : state) {
    for (int row = 0; row < kRowCount; ++row) {
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) {
        state.SkipWithError("shipped tables missing");
        return;
      }
      while (::read(fd, block, kBlock) > 0) {
      }
      ::close(fd);
    }
  }
}
BENCHMARK(BM_TenReadsOfEraTable)->Unit(benchmark::kMicrosecond);

// The calendar files as a date before 1873 needs them: the era days (db3,
// every era's first day) and the month table (db4), each opened and read
// whole.
void BM_LoadEraDays(benchmark::State& state) {
  const std::string path = std::string(HORONE_SOURCE_DIR) + "/db/db3";
  for (auto _ : state) {
    TEraDays days;
    int error = 0;
    if (days.Load(path, error) != TEraDays::ldRead) {
      state.SkipWithError("db/db3 unreadable");
      return;
    }
    benchmark::DoNotOptimize(days);
  }
}
BENCHMARK(BM_LoadEraDays)->Unit(benchmark::kMicrosecond);

void BM_LoadMonthTable(benchmark::State& state) {
  const std::string path = std::string(HORONE_SOURCE_DIR) + "/db/db4";
  for (auto _ : state) {
    TMonthTable months;
    int error = 0;
    if (months.Load(path, error) != TMonthTable::TLoad::Read) {
      state.SkipWithError("db/db4 unreadable");
      return;
    }
    benchmark::DoNotOptimize(months);
  }
}
BENCHMARK(BM_LoadMonthTable)->Unit(benchmark::kMicrosecond);

// A not-found scan of a 64 MiB table shaped like the shipped ones.
class TBigTable {
 public:
  TBigTable() {
    std::ofstream out(dir_.path() / "db" / "db2", std::ios::binary);
    std::string chunk;
    for (int year = 1596; year <= 2087; ++year)
      chunk += "\x95\xBD\x90\xAC" + std::to_string(year % 64) + "," + std::to_string(year) + "\n";
    for (size_ = 0; size_ < (std::size_t{64} << 20); size_ += chunk.size()) out << chunk;
  }
  std::string root() const { return dir_.root(); }
  std::size_t size() const { return size_; }

 private:
  testing::TTableDir dir_;
  std::size_t size_ = 0;
};

void BM_ScanNotFound64MiB(benchmark::State& state) {
  static TBigTable table;
  TResultText result;
  for (auto _ : state) {
    if (LookupYear("H2088", result, table.root()) != lsNotFound) state.SkipWithError("found");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * table.size()));
}
BENCHMARK(BM_ScanNotFound64MiB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
