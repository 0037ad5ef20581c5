// horone-convert's input lines and answer lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Convert.h"
#include "InputLine.h"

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

TEST(AnswerLines, AreUtf8Lines) {
  TCp932 cp932;
  TAnswerLines answers(cp932);
  TResultText result;
  ASSERT_TRUE(CutAfterDigits("\x95\xBD\x90\xAC" "22", result));  // 平成22
  std::string line;
  answers.Found(result, line);
  EXPECT_EQ(line, "平成22\n");
  ASSERT_TRUE(CutAfterDigits("\x80" "1", result));  // not code page 932
  answers.Found(result, line);
  EXPECT_EQ(line, "\xEF\xBF\xBD" "1\n");
  EXPECT_EQ(answers.NotFound(""), "\n");
  EXPECT_EQ(answers.NotFound("?"), "エラー\n");
}

}  // namespace
}  // namespace horone
