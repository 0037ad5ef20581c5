// The plain model against the designed outcomes, and the seeds and the
// committed corpora through the fuzz targets' checks, without libFuzzer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_case.h"
#include "naive_lookup.h"
#include "text_case.h"

namespace horone {
namespace {

using namespace std::string_literals;

const std::string kHeisei = "\x95\xBD\x90\xAC";  // 平成
const std::string kLong(20479, 'A');

struct ModelCase {
  const char* name;
  std::string year;
  std::string table;
  TLookupStatus status;
  std::string result;
};

TEST(NaiveModel, FollowsTheTableRules) {
  const ModelCase cases[] = {
      {"found", "2010", "2009,H21\n2010," + kHeisei + "22\n", lsFound, kHeisei + "22"},
      {"crlf", "2010", "2009,H21\r\n2010,H22\r\n", lsFound, "H22"},
      {"cr inside token", "2010", "20\r10,H2\r2\n", lsFound, "H22"},
      {"ctrl-z ends data", "2010", "2009,H21\n\x1A" "2010,H22\n", lsNotFound, ""},
      {"first match wins", "2010", "2010,H22\n2010,H23\n", lsFound, "H22"},
      {"empty fields", "2010", ",,2010,,H22,,\n", lsFound, "H22"},
      {"last token holds lf", "2010", "H22,2010\n", lsNotFound, ""},
      {"lf in year text", "2010\n", "H22,2010\n", lsNotFound, ""},
      {"not trimmed", "2010", " 2010,H22\n", lsNotFound, ""},
      {"cut after digits", "2010", "2010,H22y3\n", lsFound, "H22"},
      {"nul hides rest", "2010", "x,1\0" "2010,H22\n2010,H23\n"s, lsFound, "H23"},
      {"match without value decides", "2010", "2010\0,H22\n2010,H23\n"s, lsNotFound, ""},
      {"value without digit decides", "2010", "2010,H\n2010,H22\n", lsNotFound, ""},
      {"value of 20 bytes", "2010", "2010," + std::string(18, 'x') + "22\n", lsNotFound, ""},
      {"value of 19 bytes", "2010", "2010," + std::string(17, 'x') + "22\n", lsFound,
       std::string(17, 'x') + "22"},
      {"year of 20 bytes", std::string(20, '9'), std::string(20, '9') + ",1\n", lsNotFound,
       ""},
      {"empty year", "", ",\n,,\n", lsNotFound, ""},
      {"comma in year", "a,b", "a,b,1\n", lsNotFound, ""},
      {"piece starts like a line", "10", kLong.substr(2) + "2010,H22\n", lsFound, "H22"},
      {"key split at piece", "2010", kLong.substr(2) + "2010,H22\n", lsNotFound, ""},
      {"line of exactly a piece", "2010", kLong.substr(10) + ",2010,H22\n", lsFound, "H22"},
      {"cr not counted", "2010", kLong.substr(8) + std::string(20, '\r') + ",2010,H22\n",
       lsFound, "H2"},
  };
  for (const auto& c : cases) {
    const naive::TNaiveOutcome got = naive::ScanTableBytes(c.year, c.table);
    EXPECT_EQ(got.status, c.status) << c.name;
    EXPECT_EQ(got.result, c.result) << c.name;
  }
  EXPECT_TRUE(naive::SelectsWesternTable("1596"));
  EXPECT_TRUE(naive::SelectsWesternTable("1\x82\xA0"));  // 1あ
  EXPECT_TRUE(naive::SelectsWesternTable("\x82\x51\x82\x4F\x82\x57\x82\x56"));  // ２０８７
  EXPECT_FALSE(naive::SelectsWesternTable("2088"));
  EXPECT_FALSE(naive::SelectsWesternTable(""));
  EXPECT_FALSE(naive::SelectsWesternTable(kHeisei + "22"));
}

TEST(FuzzInput, FillsAndYearFromTable) {
  // Year "2010" copied from offset 20000 of a table that a fill of 20000
  // bytes "ab" puts in front of "2010,H22\n".
  const std::uint8_t input[] = {0x04 | 0x20 | 0x80,
                                0, 0, 0,              // fill position
                                0x20, 0x4E, 0,        // fill count 20000, no scale
                                1, 'a', 'b', 'c', 'd',  // pattern "ab"
                                0x20, 0x4E, 0,        // year offset 20000
                                '2', '0', '1', '0', ',', 'H', '2', '2', '\n'};
  const fuzz::TFuzzCase c = fuzz::DecodeInput(input, sizeof input);
  EXPECT_FALSE(c.noTable);
  EXPECT_EQ(c.yearText, "2010");
  ASSERT_EQ(c.table.size(), 20009u);
  EXPECT_EQ(c.table.substr(0, 5), "ababa");
  EXPECT_EQ(c.table.substr(19998), "ab2010,H22\n");
  fuzz::TFuzzDir dir;
  EXPECT_EQ(fuzz::CheckCase(c, dir), "");
  EXPECT_EQ(naive::NaiveLookupYear(c.yearText, dir.path()).status, lsNotFound);  // split key

  const std::uint8_t noTable[] = {0x80};
  const fuzz::TFuzzCase missing = fuzz::DecodeInput(noTable, 1);
  EXPECT_TRUE(missing.noTable);
  EXPECT_EQ(fuzz::CheckCase(missing, dir), "");
  EXPECT_EQ(naive::NaiveLookupYear("", dir.path()).status, lsTableMissing);
}

TEST(FuzzInput, MemoryReadsInChosenBlocks) {
  // Three block sizes (1 byte, 0xBF + 1 bytes, 1 KiB), no size hint, then
  // year "2010" and a table whose key ends past the first read block
  // (4096 bytes plus a piece of 20479).
  std::vector<std::uint8_t> input = {0x03 | 0x08, 0x00, 0xBF, 0xC0, 0x04 | 0x20,
                                     0, 0, 0,               // fill position
                                     0xF0, 0x5F, 0,         // fill count 24560
                                     0, '\n', 0, 0, 0,      // pattern LF
                                     '2', '0', '1', '0'};
  for (char ch : std::string("x,2010,H22\n")) input.push_back(static_cast<std::uint8_t>(ch));
  const fuzz::TMemoryCase c = fuzz::DecodeMemoryInput(input.data(), input.size());
  EXPECT_EQ(c.blockSizes, (std::vector<std::size_t>{1, 0xC0, 1024}));
  EXPECT_FALSE(c.sizeHint);
  EXPECT_EQ(c.lookup.yearText, "2010");
  EXPECT_EQ(c.lookup.table, std::string(24560, '\n') + "x,2010,H22\n");
  EXPECT_EQ(fuzz::CheckMemoryCase(c), "");
  EXPECT_EQ(naive::ScanTableBytes(c.lookup.yearText, c.lookup.table).result, "H22");
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

const std::uint8_t* Bytes(const std::string& s) {
  return reinterpret_cast<const std::uint8_t*>(s.data());
}

TEST(FuzzCorpus, FileLookupAgreesWithModel) {
  const std::filesystem::path fuzz = HORONE_FUZZ_DIR;
  std::vector<std::string> files = FilesIn(fuzz / "seeds");
  ASSERT_FALSE(files.empty()) << "no seeds in " << fuzz / "seeds";
  for (std::string& file : FilesIn(fuzz / "corpus" / "fuzz_lookup")) files.push_back(file);
  fuzz::TFuzzDir dir;
  for (const std::string& file : files)
    EXPECT_EQ(fuzz::CheckCase(fuzz::DecodeInput(Bytes(file), file.size()), dir), "");
}

TEST(FuzzCorpus, MemoryScanAgreesWithModel) {
  const std::vector<std::string> files =
      FilesIn(std::filesystem::path(HORONE_FUZZ_DIR) / "corpus" / "fuzz_scan");
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files)
    EXPECT_EQ(fuzz::CheckMemoryCase(fuzz::DecodeMemoryInput(Bytes(file), file.size())), "");
}

TEST(FuzzInput, SnapshotYearTexts) {
  // Two more year texts: "1596" given, "2010" copied from the table; then
  // the memory input (every read whole) of year "x" and its table.
  std::vector<std::uint8_t> input = {2, 4, '1', '5', '9', '6', 0x84, 0, 0, 0, 0, 1, 'x'};
  for (char ch : std::string("2010,H22\n1596,K1\n")) input.push_back(static_cast<std::uint8_t>(ch));
  const fuzz::TSnapshotCase c = fuzz::DecodeSnapshotInput(input.data(), input.size());
  EXPECT_EQ(c.yearTexts, (std::vector<std::string>{"x", "1596", "2010"}));
  EXPECT_EQ(c.memory.lookup.table, "2010,H22\n1596,K1\n");
  EXPECT_EQ(fuzz::CheckSnapshotCase(c), "");
}

TEST(FuzzInput, Utf8Validator) {
  for (const char* valid : {"", "abc", "\xC2\x80", "\xE5\xB9\xB3", "\xEF\xBF\xBD",
                            "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF"})
    EXPECT_TRUE(fuzz::IsValidUtf8(valid)) << valid;
  for (const char* invalid : {"\x80", "\xC0\xAF", "\xC1\xBF", "\xE0\x9F\xBF", "\xED\xA0\x80",
                              "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80", "\xE5\xB9", "a\xFF"})
    EXPECT_FALSE(fuzz::IsValidUtf8(invalid)) << invalid;
}

TEST(FuzzCorpus, SnapshotAgreesWithScan) {
  const std::vector<std::string> files =
      FilesIn(std::filesystem::path(HORONE_FUZZ_DIR) / "corpus" / "fuzz_snapshot");
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files)
    EXPECT_EQ(fuzz::CheckSnapshotCase(fuzz::DecodeSnapshotInput(Bytes(file), file.size())), "");
}

TEST(FuzzCorpus, TextPathAnswersAsTheWindow) {
  const std::vector<std::string> files =
      FilesIn(std::filesystem::path(HORONE_FUZZ_DIR) / "corpus" / "fuzz_text");
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files)
    EXPECT_EQ(fuzz::CheckTextCase(Bytes(file), file.size()), "");
}

}  // namespace
}  // namespace horone
