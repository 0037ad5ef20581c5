// The hand-written fast paths against the plain library forms, side by side
// in one binary, on the shipped tables and on a 64 MiB table:
//  - the scan's byte search (TNeedleSearch) against std::string_view::find
//    and memmem, in the scan's own loop over a table held in memory;
//  - the scan's one pass for the needle, CR and 0x1A over bytes as read
//    against text mode's memchr passes, then std::string_view::find;
//  - the read-once index (TTableSnapshot's packed slots) against
//    std::unordered_map, built by the same walk: build, then lookups;
//  - the buffer of a large table in huge pages against malloc;
//  - the code page 932 converter's tables of characters against iconv over
//    each text, on every key (encode) and value (decode) of the shipped
//    tables;
//  - horone-convert's answers remembered (TAnswerMemo) against
//    std::unordered_map, on a million inputs drawn from those keys;
//  - its date lines answered per shape (TDateShapes) against the reader
//    reading each one.
// Run: build/bench/horone_bench_fast_paths --benchmark_repetitions=5
//        --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "AnswerMemo.h"
#include "ByteScan.h"
#include "Cp932.h"
#include "DateShapes.h"
#include "TableFile.h"
#include "TableScan.h"
#include "TableSnapshot.h"
#include "Tables.h"

namespace {

using namespace horone;

// A table file as the scan sees it: text mode applied.
std::string ReadTable(const char* name) {
  std::ifstream in(std::string(HORONE_SOURCE_DIR) + "/db/" + name, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bytes.resize(TTableText::TextMode(bytes.data(), bytes.size()));
  return bytes;
}

// 64 MiB shaped like the era table: 平成<n>,<year> lines (bench/compare_cli.sh's).
std::string BigTable() {
  std::string chunk;
  for (int year = 1596; year <= 2087; ++year)
    chunk += "\x95\xBD\x90\xAC" + std::to_string(year % 64) + "," + std::to_string(year) + "\n";
  std::string table;
  while (table.size() + chunk.size() <= (std::size_t{64} << 20)) table += chunk;
  return table;
}

struct TTables {
  std::string western = ReadTable("db1"), era = ReadTable("db2"), big = BigTable();
};
const TTables& Tables() {
  static const TTables tables;
  return tables;
}

// ---- Byte search -------------------------------------------------------

// The scan's loop (TTableText::NextPiece, ScanText) over text in memory:
// find the needle, walk the 20479-byte piece holding it token by token,
// go on after that piece.
template <class Find>
bool ScanWith(std::string_view text, std::string_view needle, const Find& find) {
  const char* const buf = text.data();
  const std::size_t end = text.size();
  for (std::size_t pos = 0; pos < end;) {
    const std::size_t at = pos + find(buf + pos, end - pos);
    if (at >= end) return false;
    const void* lf = ::memrchr(buf + pos, '\n', at - pos);
    const std::size_t line = lf ? static_cast<const char*>(lf) - buf + 1 : pos;
    const std::size_t start = line + (at - line) / kMaxPieceBytes * kMaxPieceBytes;
    const std::size_t limit = std::min(start + kMaxPieceBytes, end);
    const void* stop = std::memchr(buf + start, '\n', limit - start);
    pos = stop ? static_cast<const char*>(stop) - buf + 1 : limit;
    if (ForEachToken(text.substr(start, pos - start),
                     [&](std::string_view token, std::string_view) { return token == needle; }))
      return true;
  }
  return false;
}

enum TSearch { shHandWritten, shStringViewFind, shMemmem };

bool Scan(TSearch form, std::string_view text, std::string_view needle) {
  switch (form) {
    case shHandWritten: {
      TNeedleSearch search(needle);
      search.Learn(text.substr(0, std::size_t{1} << 16));
      return ScanWith(text, needle, [&](const char* p, std::size_t n) { return search.Find(p, n); });
    }
    case shStringViewFind:
      return ScanWith(text, needle, [&](const char* p, std::size_t n) {
        return std::min(std::string_view(p, n).find(needle), n);
      });
    case shMemmem:
      return ScanWith(text, needle, [&](const char* p, std::size_t n) -> std::size_t {
        const void* at = ::memmem(p, n, needle.data(), needle.size());
        return at ? static_cast<const char*>(at) - p : n;
      });
  }
  return false;
}

// The rows of the window's benchmarks (bench_lookup.cpp): ten not found,
// ten found; all but the Western years of the second set are in db2.
const std::vector<std::string> kNotFoundRows = {"2088", "644", "x",  "H100", "A1",
                                                "B2",   "C3",  "D4", "E5",   "F6"};
const std::vector<std::string> kMixedRows = {
    "2010", "1596", "2087", "\x82\x51\x82\x4F\x82\x50\x82\x4F", "1868",
    "\x95\xBD\x90\xAC" "22", "\x97\xDF\x98\x61" "69", "\x8C\x63\x92\xB7" "1", "H22",
    "\x96\xBE\x8E\xA1\x8C\xB3"};

void BM_Search(benchmark::State& state, TSearch form, const std::vector<std::string>* rows,
               bool big) {
  const TTables& t = Tables();
  int found = 0;
  for (auto _ : state) {
    found = 0;
    for (const std::string& row : *rows) {
      const std::string& text = big ? t.big : SelectTable(row) == TTable::Western ? t.western : t.era;
      found += Scan(form, text, row);
    }
  }
  state.counters["found"] = found;
}

// The same rows as a Convert run reads them: each opens its table and reads
// it in the scan's 64 KiB blocks, text mode applied, searching each block
// (a piece across two blocks is not joined: it changes no time). Beside
// it the floor, ten open + read + close.
void BM_TenRowsFromFiles(benchmark::State& state, int form, const std::vector<std::string>* rows) {
  constexpr std::size_t kBlock = std::size_t{1} << 16;
  std::vector<char> buffer(kBlock);
  const horone::TTables tables(HORONE_SOURCE_DIR);
  for (auto _ : state) {
    for (const std::string& row : *rows) {
      const int fd = ::open(tables.Path(SelectTable(row)).c_str(), O_RDONLY | O_CLOEXEC);
      bool found = false;
      for (ssize_t got; !found && (got = ::read(fd, buffer.data(), kBlock)) > 0;) {
        if (form < 0) continue;  // the floor
        const std::size_t n = TTableText::TextMode(buffer.data(), got);
        found = Scan(static_cast<TSearch>(form), std::string_view(buffer.data(), n), row);
      }
      ::close(fd);
      benchmark::DoNotOptimize(found);
    }
  }
}
#define ROWS_AB(name, rows)                                                                \
  BENCHMARK_CAPTURE(BM_TenRowsFromFiles, name##_handwritten, shHandWritten, rows)          \
      ->Unit(benchmark::kMicrosecond);                                                     \
  BENCHMARK_CAPTURE(BM_TenRowsFromFiles, name##_string_view_find, shStringViewFind, rows)  \
      ->Unit(benchmark::kMicrosecond);                                                     \
  BENCHMARK_CAPTURE(BM_TenRowsFromFiles, name##_memmem, shMemmem, rows)                    \
      ->Unit(benchmark::kMicrosecond);                                                     \
  BENCHMARK_CAPTURE(BM_TenRowsFromFiles, name##_read_floor, -1, rows)->Unit(benchmark::kMicrosecond)

ROWS_AB(files_ten_not_found, &kNotFoundRows);
ROWS_AB(files_ten_mixed, &kMixedRows);

const std::vector<std::string> kBigNotFound = {"H2088"};
const std::vector<std::string> kBigDigits = {"2088"};

#define SEARCH_AB(name, rows, big)                                                         \
  BENCHMARK_CAPTURE(BM_Search, name##_handwritten, shHandWritten, rows, big)               \
      ->Unit(benchmark::kMicrosecond);                                                     \
  BENCHMARK_CAPTURE(BM_Search, name##_string_view_find, shStringViewFind, rows, big)       \
      ->Unit(benchmark::kMicrosecond);                                                     \
  BENCHMARK_CAPTURE(BM_Search, name##_memmem, shMemmem, rows, big)->Unit(benchmark::kMicrosecond)

SEARCH_AB(shipped_ten_not_found, &kNotFoundRows, false);
SEARCH_AB(shipped_ten_mixed, &kMixedRows, false);
SEARCH_AB(big64MiB_H2088, &kBigNotFound, true);
SEARCH_AB(big64MiB_2088, &kBigDigits, true);

// The scan over the table's bytes as read from its file, in the scan's
// blocks: the needle's pass that also finds CR and 0x1A (ScanTable) against
// text mode's memchr passes over each block (TTableText::NextPieces), then
// std::string_view::find over the pieces. (From memory, the copy into the
// block hides both: memcpy's rep movsb is slow on this machine for some
// distances between the two buffers.)
void BM_RawScan(benchmark::State& state, TSearch form, const std::vector<std::string>* rows) {
  const horone::TTables tables(HORONE_SOURCE_DIR);
  int found = 0;
  for (auto _ : state) {
    found = 0;
    for (const std::string& row : *rows) {
      const TTableFile file(tables.Path(SelectTable(row)));
      TFileSource source(file.fd());
      if (form == shHandWritten) {
        TResultText result;
        found += ScanTable(source, file.Size(), row, result) == lsFound;
        continue;
      }
      TTableText text(source, file.Size());
      std::string_view pieces;
      while (text.NextPieces(pieces))
        if (ScanWith(pieces, row, [&](const char* p, std::size_t n) {
              return std::min(std::string_view(p, n).find(row), n);
            })) {
          ++found;
          break;
        }
    }
  }
  state.counters["found"] = found;
}
BENCHMARK_CAPTURE(BM_RawScan, shipped_ten_not_found_handwritten, shHandWritten, &kNotFoundRows)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RawScan, shipped_ten_not_found_string_view_find, shStringViewFind,
                  &kNotFoundRows)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RawScan, shipped_ten_mixed_handwritten, shHandWritten, &kMixedRows)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RawScan, shipped_ten_mixed_string_view_find, shStringViewFind, &kMixedRows)
    ->Unit(benchmark::kMicrosecond);

// ---- Read-once index ---------------------------------------------------

// The plain form: every token that a year text could equal, the first one
// counting, walked as TTableSnapshot walks them.
class TMapIndex {
 public:
  explicit TMapIndex(std::string_view bytes) : data_(bytes) {
    TTableText walk(data_);
    std::string_view piece;
    while (walk.NextPiece(piece))
      ForEachToken(piece, [this](std::string_view token, std::string_view value) {
        if (!CanEqualToken(token)) return false;
        TTableSnapshot::TEntry entry;
        entry.found = ResultOf(value, entry.result);
        map_.try_emplace(token, entry);
        return false;
      });
  }
  TTableSnapshot::TEntry Find(std::string_view yearText) const {
    const auto it = map_.find(yearText);
    return it == map_.end() ? TTableSnapshot::TEntry() : it->second;
  }
  std::size_t size() const { return map_.size(); }

 private:
  std::string data_;  // held, as the snapshot holds its copy
  std::unordered_map<std::string_view, TTableSnapshot::TEntry> map_;
};

// Year texts as the batch benchmark mixes them: the first token of lines
// of both tables, one in ten not found.
std::vector<std::string> MixedKeys(std::size_t count, bool big) {
  std::vector<std::string> firsts[2];
  const TTables& t = Tables();
  const std::string* texts[2] = {&t.western, big ? &t.big : &t.era};
  for (int i = 0; i < 2; ++i)
    for (std::size_t at = 0; at < texts[i]->size() && firsts[i].size() < 100000;) {
      const std::size_t comma = texts[i]->find(',', at), lf = texts[i]->find('\n', at);
      if (comma < lf) firsts[i].push_back(texts[i]->substr(at, comma - at));
      at = lf == std::string::npos ? texts[i]->size() : lf + 1;
    }
  std::mt19937 random(9);
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned r = random() % 20;
    if (r < 2) {
      keys.push_back("x" + std::to_string(random() % 100000));
    } else {
      const std::vector<std::string>& from = firsts[big ? 1 : r % 2];
      keys.push_back(from[random() % from.size()]);
    }
  }
  return keys;
}

// Bytes the allocator has handed out.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

template <class Index, class MakeIndex>
void IndexBuild(benchmark::State& state, bool big, MakeIndex make) {
  const TTables& t = Tables();
  {
    // Memory held for the era table (or the 64 MiB one): its copy and the index.
    const std::size_t before = HeapInUse();
    const Index index = make(big ? t.big : t.era);
    state.counters["held_bytes"] = static_cast<double>(HeapInUse() - before);
    state.counters["table_bytes"] = static_cast<double>(big ? t.big.size() : t.era.size());
  }
  for (auto _ : state) {
    if (big) {
      Index index = make(t.big);
      benchmark::DoNotOptimize(index);
    } else {
      Index western = make(t.western), era = make(t.era);
      benchmark::DoNotOptimize(western);
      benchmark::DoNotOptimize(era);
    }
  }
}

template <class Index, class MakeIndex, class Lookup>
void IndexLookups(benchmark::State& state, bool big, MakeIndex make, Lookup lookup) {
  const TTables& t = Tables();
  static const std::vector<std::string> shippedKeys = MixedKeys(100000, false);
  static const std::vector<std::string> bigKeys = MixedKeys(100000, true);
  const std::vector<std::string>& keys = big ? bigKeys : shippedKeys;
  Index western = make(t.western), era = make(big ? t.big : t.era);
  int found = 0;
  for (auto _ : state) {
    found = 0;
    for (const std::string& key : keys)
      found += lookup(SelectTable(key) == TTable::Western && !big ? western : era, key).found;
  }
  state.counters["found"] = found;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * keys.size()));
}

std::unique_ptr<TTableSnapshot> MakeSnapshot(std::string_view text) {
  auto snapshot = std::make_unique<TTableSnapshot>();
  snapshot->LoadBytes(text);
  TTableSnapshot::TEntry entry;
  if (!snapshot->FindInIndex("", entry)) std::abort();  // builds it whole
  return snapshot;
}
std::unique_ptr<TMapIndex> MakeMap(std::string_view text) { return std::make_unique<TMapIndex>(text); }

void BM_IndexBuild_packed(benchmark::State& state, bool big) {
  IndexBuild<std::unique_ptr<TTableSnapshot>>(state, big, MakeSnapshot);
}
void BM_IndexBuild_unordered_map(benchmark::State& state, bool big) {
  IndexBuild<std::unique_ptr<TMapIndex>>(state, big, MakeMap);
}
void BM_IndexLookups_packed(benchmark::State& state, bool big) {
  IndexLookups<std::unique_ptr<TTableSnapshot>>(
      state, big, MakeSnapshot, [](const std::unique_ptr<TTableSnapshot>& s, std::string_view key) {
        TTableSnapshot::TEntry entry;
        s->FindInIndex(key, entry);
        return entry;
      });
}
void BM_IndexLookups_unordered_map(benchmark::State& state, bool big) {
  IndexLookups<std::unique_ptr<TMapIndex>>(
      state, big, MakeMap,
      [](const std::unique_ptr<TMapIndex>& m, std::string_view key) { return m->Find(key); });
}
BENCHMARK_CAPTURE(BM_IndexBuild_packed, shipped, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_IndexBuild_unordered_map, shipped, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_IndexLookups_packed, shipped_100k, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_IndexLookups_unordered_map, shipped_100k, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_IndexBuild_packed, big64MiB, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IndexBuild_unordered_map, big64MiB, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IndexLookups_packed, big64MiB_100k, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_IndexLookups_unordered_map, big64MiB_100k, true)->Unit(benchmark::kMicrosecond);

// ---- Huge pages --------------------------------------------------------

// A fresh buffer filled with the first `MiB` of the 64 MiB table, as Load
// reads it, then freed. Load takes huge pages from 8 MiB on.
void BM_HoldTable(benchmark::State& state, bool huge) {
  const std::string_view table =
      std::string_view(Tables().big).substr(0, static_cast<std::size_t>(state.range(0)) << 20);
  constexpr std::size_t kHugePage = std::size_t{2} << 20;
  for (auto _ : state) {
    void* p;
    if (huge) {
      const std::size_t rounded = (table.size() + kHugePage - 1) / kHugePage * kHugePage;
      p = std::aligned_alloc(kHugePage, rounded);
      ::madvise(p, rounded, MADV_HUGEPAGE);
    } else {
      p = std::malloc(table.size());
    }
    std::memcpy(p, table.data(), table.size());
    benchmark::DoNotOptimize(p);
    std::free(p);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * table.size()));
}
BENCHMARK_CAPTURE(BM_HoldTable, huge_pages, true)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HoldTable, malloc, false)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);

// Each row of the two sets alone, in memory: which rows the search gains on.
void BM_SearchRow(benchmark::State& state, TSearch form, std::string row) {
  const TTables& t = Tables();
  const std::string& text = SelectTable(row) == TTable::Western ? t.western : t.era;
  for (auto _ : state) benchmark::DoNotOptimize(Scan(form, text, row));
}


// ---- Code page 932 and remembered answers ----------------------------------

// Every key (in UTF-8) and every value (code page 932) of the shipped tables.
struct TTexts {
  std::vector<std::string> keys, values;
  TTexts() {
    for (const std::string* table : {&Tables().western, &Tables().era}) {
      for (std::size_t at = 0; at < table->size();) {
        const std::size_t comma = table->find(',', at), lf = table->find('\n', at);
        if (comma < lf) {
          keys.push_back(DecodeCp932(table->substr(at, comma - at)));
          values.push_back(table->substr(comma + 1, std::min(lf, table->size()) - comma - 1));
        }
        at = lf == std::string::npos ? table->size() : lf + 1;
      }
    }
  }
};
const TTexts& Texts() {
  static const TTexts texts;
  return texts;
}

void BM_Encode(benchmark::State& state, TCp932::TWay way) {
  TCp932 converter(way);
  std::string out;
  std::size_t bytes = 0;
  for (auto _ : state)
    for (const std::string& key : Texts().keys) {
      converter.Encode(key, out);
      bytes += out.size();
    }
  benchmark::DoNotOptimize(bytes);
  state.counters["texts"] = double(Texts().keys.size());
}
BENCHMARK_CAPTURE(BM_Encode, keys_handwritten, TCp932::cvTable)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Encode, keys_iconv, TCp932::cvIconv)->Unit(benchmark::kMicrosecond);

void BM_Decode(benchmark::State& state, TCp932::TWay way) {
  TCp932 converter(way);
  std::string out;
  std::size_t bytes = 0;
  for (auto _ : state)
    for (const std::string& value : Texts().values) {
      converter.Decode(value, out);
      bytes += out.size();
    }
  benchmark::DoNotOptimize(bytes);
}
BENCHMARK_CAPTURE(BM_Decode, values_handwritten, TCp932::cvTable)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Decode, values_iconv, TCp932::cvIconv)->Unit(benchmark::kMicrosecond);

// A million inputs drawn from the keys (and 10 % from 100 000 texts found
// nowhere), each looked up and remembered when missing, as a batch does.
const std::vector<std::string>& MemoInputs() {
  static const std::vector<std::string> inputs = [] {
    std::mt19937 random(9);
    std::vector<std::string> v;
    const auto& keys = Texts().keys;
    for (int i = 0; i < 1000000; ++i)
      v.push_back(random() % 10 == 0 ? "x" + std::to_string(random() % 100000)
                                     : keys[random() % keys.size()]);
    return v;
  }();
  return inputs;
}

void BM_Memo_handwritten(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    TAnswerMemo memo;
    std::string_view line;
    for (const std::string& input : MemoInputs()) {
      if (!memo.Find(input, line)) {
        memo.Remember(input, input);
        line = input;
      }
      bytes += line.size();
    }
  }
  benchmark::DoNotOptimize(bytes);
}
void BM_Memo_unordered_map(benchmark::State& state) {
  struct THash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::unordered_map<std::string, std::string, THash, std::equal_to<>> memo;
    for (const std::string& input : MemoInputs()) {
      auto it = memo.find(std::string_view(input));
      if (it == memo.end()) it = memo.emplace(input, input).first;
      bytes += it->second.size();
    }
  }
  benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_Memo_handwritten)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memo_unordered_map)->Unit(benchmark::kMillisecond);

// 200,000 dates of 1873-2087 in the forms a batch meets (2010/4/1,
// 2010年4月1日, 2010-04-01, 平成22年4月1日, H22.4.1, 2010年4月), each read by
// the reader through the shipped tables held, or answered by its shape once
// one date of it was read.
const std::vector<std::string>& DateLines() {
  static const std::vector<std::string> lines = [] {
    struct TEra {
      int from;  // yyyymmdd
      const char* name;
      int first;
      const char* initial;
    };
    const TEra eras[] = {{18730101, "明治", 1868, "M"}, {19120730, "大正", 1912, "T"},
                         {19261225, "昭和", 1926, "S"}, {19890108, "平成", 1989, "H"},
                         {20190501, "令和", 2019, "R"}};
    std::mt19937 random(9);
    std::vector<std::string> v;
    char line[64];
    for (int i = 0; i < 200000; ++i) {
      const int y = 1873 + random() % 215, m = 1 + random() % 12, d = 1 + random() % 28;
      const TEra* era = eras;
      for (const TEra& e : eras)
        if (e.from <= y * 10000 + m * 100 + d) era = &e;
      const int n = y - era->first + 1;
      switch (random() % 6) {
        case 0: std::snprintf(line, sizeof line, "%d/%d/%d", y, m, d); break;
        case 1: std::snprintf(line, sizeof line, "%d年%d月%d日", y, m, d); break;
        case 2: std::snprintf(line, sizeof line, "%d-%02d-%02d", y, m, d); break;
        case 3: std::snprintf(line, sizeof line, "%s%d年%d月%d日", era->name, n, m, d); break;
        case 4: std::snprintf(line, sizeof line, "%s%d.%d.%d", era->initial, n, m, d); break;
        default: std::snprintf(line, sizeof line, "%d年%d月", y, m); break;
      }
      v.push_back(line);
    }
    return v;
  }();
  return lines;
}

// A date line read through the tables, its reading remembered for its
// shape (cut before) when `known` is given: the length of the row's text.
std::size_t ReadDate(const std::string& line, const TDateShape& shape, horone::TTables& tables,
                     TCp932& cp932, std::string& text, TDateShapes* known) {
  cp932.Encode(line, text);
  TReading reading;
  const TRowOutcome outcome = tables.RowFor(text, &reading);
  if (known != nullptr && outcome.status == lsFound)
    known->Remember(shape, reading, std::string(outcome.text.view()) + '\n', {});
  return outcome.text.length;
}

void BM_DateLines(benchmark::State& state, bool shapes) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    horone::TTables tables(HORONE_SOURCE_DIR, trHeld);
    TCp932 cp932;
    TDateShapes known;
    std::string text;
    for (const std::string& line : DateLines()) {
      TDateShape shape;
      const TDateShapes::TAnswer* answer = nullptr;
      if (shapes && TDateShapes::Cut(line, shape) && (answer = known.Find(shape)) != nullptr) {
        bytes += answer->line.size();
        continue;
      }
      bytes += ReadDate(line, shape, tables, cp932, text, shapes ? &known : nullptr);
    }
  }
  benchmark::DoNotOptimize(bytes);
}
BENCHMARK_CAPTURE(BM_DateLines, handwritten, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DateLines, reader, false)->Unit(benchmark::kMillisecond);

// Where a date line's time goes once its shape is known: the cut alone, and
// the cut and the shape's lookup, over the date lines of six forms mixed
// and grouped by form (each form's lines together); items are lines.
void BM_DateShapes(benchmark::State& state, bool grouped, bool find) {
  std::vector<std::string> lines = DateLines();
  if (grouped)
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
      const auto form = [](const std::string& s) {
        return static_cast<unsigned char>(s.back()) * 256 + (s.find_first_of("/-.") != std::string::npos);
      };
      return form(a) < form(b);
    });
  horone::TTables tables(HORONE_SOURCE_DIR, trHeld);
  TCp932 cp932;
  TDateShapes known;
  std::string text;
  for (const std::string& line : lines) {
    TDateShape shape;
    if (TDateShapes::Cut(line, shape) && known.Find(shape) == nullptr)
      ReadDate(line, shape, tables, cp932, text, &known);
  }
  std::size_t found = 0;
  for (auto _ : state) {
    for (const std::string& line : lines) {
      TDateShape shape;
      if (!TDateShapes::Cut(line, shape)) continue;
      if (!find) {
        found += shape.keyLength;
      } else if (known.Find(shape) != nullptr) {
        ++found;
      }
    }
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK_CAPTURE(BM_DateShapes, cut_mixed, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DateShapes, cut_grouped, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DateShapes, cut_find_mixed, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DateShapes, cut_find_grouped, true, true)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Every large buffer from fresh pages, as in a process that reads its
  // table once: no threshold raised by an earlier free.
  mallopt(M_MMAP_THRESHOLD, 128 << 10);
  benchmark::Initialize(&argc, argv);
  for (const auto* rows : {&kNotFoundRows, &kMixedRows})
    for (const std::string& row : *rows)
      for (const TSearch form : {shHandWritten, shStringViewFind}) {
        // Rows with double-byte characters named by their bytes in hex.
        const bool ascii = std::all_of(row.begin(), row.end(), [](char c) { return c > 0; });
        std::string name = "BM_SearchRow/";
        for (const unsigned char c : row) {
          char hex[4];
          std::snprintf(hex, sizeof hex, ascii ? "%c" : "%02X", c);
          name += hex;
        }
        name += form == shHandWritten ? "_handwritten" : "_string_view_find";
        benchmark::RegisterBenchmark(name.c_str(), BM_SearchRow, form, row)
            ->Unit(benchmark::kMicrosecond);
      }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
