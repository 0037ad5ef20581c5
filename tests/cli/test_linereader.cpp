// horone-convert's input lines, and the answer lines of its batch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "AnswerMemo.h"
#include "Batch.h"
#include "LineReader.h"
#include "TableDir.h"

namespace horone {
namespace {

std::vector<std::string> Lines(const std::string& input, std::size_t block) {
  TLineReader reader;
  std::vector<std::string> lines;
  std::string_view line;
  for (std::size_t at = 0; at < input.size(); at += block) {
    reader.Add(input.data() + at, std::min(block, input.size() - at));
    while (reader.Next(line)) lines.emplace_back(line);
  }
  reader.End();
  while (reader.Next(line)) lines.emplace_back(line);
  return lines;
}

TEST(LineReader, CutsLinesInAnyBlocks) {
  const std::string x1024(1024, 'x'), x1025(1025, 'x');
  struct {
    const char* name;
    std::string input;
    std::vector<std::string> lines;
  } cases[] = {
      {"lf and crlf", "2010\r\n\nH22\nx", {"2010", "", "H22", "x"}},
      {"one cr dropped", "a\r\r\n\r\n", {"a\r", ""}},
      {"last line without lf", "a\nb\r", {"a", "b"}},
      {"nothing after the last lf", "a\n", {"a"}},
      {"empty input", "", {}},
      {"nul kept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
      {"bound with cr", x1024 + "\r\n", {x1024}},
      {"over the bound, cr kept out", x1025 + "\r\n", {x1025}},
      {"over the bound", x1025 + "yyyy\nz", {x1025, "z"}},
      {"byte-order mark skipped", "\xEF\xBB\xBF" "2010\n\xEF\xBB\xBF" "H22", {"2010", "\xEF\xBB\xBF" "H22"}},
      {"byte-order mark alone", "\xEF\xBB\xBF\r\nx", {"", "x"}},
  };
  for (const auto& c : cases)
    for (std::size_t block : {std::size_t{1}, std::size_t{3}, std::size_t{4096}})
      EXPECT_EQ(Lines(c.input, block), c.lines) << c.name << ", blocks of " << block;
}

// What the batch writes for the arguments, and its status.
std::string Answers(const std::string& root, const std::vector<std::string_view>& inputs,
                    int& status) {
  const int fd = ::memfd_create("answers", MFD_CLOEXEC);
  status = TBatch(root, fd).ConvertArguments(inputs);
  std::string out(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)), '\0');
  ::pread(fd, out.data(), out.size(), 0);
  ::close(fd);
  return out;
}

TEST(Batch, AnswerLinesAreUtf8) {
  testing::TTableDir dir;
  dir.Write("db1", "2010,\x95\xBD\x90\xAC" "22\n2011,\x80" "1\n");  // 平成22; 0x80 is not code page 932
  dir.Write("db2", "x,y\n");
  int status = -1;
  EXPECT_EQ(Answers(dir.root(), {"2010", "2011", "", "?", "2010"}, status),
            "平成22\n\xEF\xBF\xBD" "1\n\nエラー\n平成22\n");
  EXPECT_EQ(status, exOk);
}

// What the batch writes for the lines of the input.
std::string LineAnswers(const std::string& root, std::string_view input, int& status) {
  const int fd = ::memfd_create("answers", MFD_CLOEXEC);
  TMemorySource source(input);
  status = TBatch(root, fd).ConvertLines(source);
  std::string out(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)), '\0');
  ::pread(fd, out.data(), out.size(), 0);
  ::close(fd);
  return out;
}

// Each run remembers the answers of its own tables, and only those.
TEST(Batch, EachRunAnswersItsOwnTables) {
  testing::TTableDir dir;
  dir.Write("db1", "2010,\x95\xBD\x90\xAC" "22\n");  // 平成22
  dir.Write("db2", "H22,2010\n");
  const std::string input = "2010\nH22\n2010\nx\nH22\n2010\nx\n";
  int status = -1;
  EXPECT_EQ(LineAnswers(dir.root(), input, status),
            "平成22\n2010\n平成22\nエラー\n2010\n平成22\nエラー\n");
  EXPECT_EQ(status, exOk);
  dir.Write("db1", "2010,H22\n");
  dir.Write("db2", "H22,1990\nx,1\n");
  EXPECT_EQ(LineAnswers(dir.root(), input, status), "H22\n1990\nH22\n1\n1990\nH22\n1\n");
  EXPECT_EQ(status, exOk);
}

TEST(AnswerMemo, RemembersWithinItsBounds) {
  TAnswerMemo memo;
  std::string_view line;
  EXPECT_FALSE(memo.Find("2010", line));
  memo.Remember("2010", "平成22\n");
  memo.Remember("201", "x\n");
  memo.Remember(std::string(TAnswerMemo::kMaxInputBytes + 1, '2'), "long\n");
  ASSERT_TRUE(memo.Find("2010", line));
  EXPECT_EQ(line, "平成22\n");
  ASSERT_TRUE(memo.Find("201", line));
  EXPECT_EQ(line, "x\n");
  EXPECT_FALSE(memo.Find("20100", line));
  EXPECT_FALSE(memo.Find(std::string(TAnswerMemo::kMaxInputBytes + 1, '2'), line));
  // Full, it forgets everything and starts again: memory stays bounded.
  std::string last;
  for (std::size_t i = 0, before = memo.size(); memo.size() >= before; ++i) {
    ASSERT_LT(i, 2 * TAnswerMemo::kMaxEntries);
    before = memo.size();
    last = "k" + std::to_string(i);
    memo.Remember(last, last + "\n");
    ASSERT_LE(memo.size(), TAnswerMemo::kMaxEntries);
  }
  EXPECT_FALSE(memo.Find("2010", line));
  ASSERT_TRUE(memo.Find(last, line));
  EXPECT_EQ(line, last + "\n");
}

// Inputs that seldom repeat: after a window with fewer than a third found
// it rests (finds and keeps nothing), then starts again empty.
TEST(AnswerMemo, RestsWhereInputsSeldomRepeat) {
  TAnswerMemo memo;
  std::string_view line;
  memo.Remember("2010", "平成22\n");
  for (std::size_t i = 0; i + 1 < TAnswerMemo::kWindow; ++i) {
    const std::string input = "d" + std::to_string(i);
    ASSERT_FALSE(memo.Find(input, line));
    memo.Remember(input, "x\n");
  }
  EXPECT_FALSE(memo.resting());
  EXPECT_TRUE(memo.Find("d0", line));  // the window ends with it, one found
  EXPECT_TRUE(memo.resting());
  memo.Remember("2011", "平成23\n");
  for (std::size_t i = 0; i + 1 < TAnswerMemo::kRest; ++i) ASSERT_FALSE(memo.Find("2010", line));
  EXPECT_FALSE(memo.Find("2010", line));
  EXPECT_FALSE(memo.resting());
  EXPECT_FALSE(memo.Find("2011", line));
  memo.Remember("2010", "平成22\n");
  ASSERT_TRUE(memo.Find("2010", line));
  EXPECT_EQ(line, "平成22\n");
}

}  // namespace
}  // namespace horone
