/*
 * Runs ConvertRows against temporary db1 and db2 tables and compares the log of window calls, as
 * strings, with an expected list. TRecordingRows stands in for the window: it serves the inputs
 * and logs each call, so order is checked as well as content. Expected logs are the Prologue
 * followed by Shown pairs or a "message". The last test calls RowFor directly, without a window.
 */
#include "Convert.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Cp932.h"
#include "TableDir.h"

namespace horone {
namespace {

using testing::TTableDir;

// Records every window operation in call order.
class TRecordingRows : public TRowOperations {
 public:
  // Rows count from 1 but this array from 0. Elements a case leaves out are empty strings, so it
  // may list fewer than ten.
  std::array<std::string, kRowCount> inputs;
  std::vector<std::string> calls;

  std::string ReadInput(int row) override {
    calls.push_back("read " + std::to_string(row));
    return inputs[row - 1];
  }
  void SetResultColor(int row, TResultColor color) override {
    calls.push_back("color " + std::to_string(row) + (color == rcBlank ? " 3DLight" : " Window"));
  }
  void SetResultText(int row, std::string_view text) override {
    calls.push_back("text " + std::to_string(row) + " '" + std::string(text) + "'");
  }
  // The wording is checked here, so the log needs just "message" to mark when the box appeared.
  void ShowTableMissing(std::string_view text, std::string_view caption) override {
    EXPECT_EQ(text, kTableMissingText);
    EXPECT_EQ(caption, kTableMissingCaption);
    calls.push_back("message");
  }
};

// The calls every run starts with: snapshot, then blank all ten rows.
std::vector<std::string> Prologue() {
  std::vector<std::string> calls;
  for (int row = 1; row <= kRowCount; ++row) calls.push_back("read " + std::to_string(row));
  // A second loop, because all ten reads must come before the first row is blanked.
  for (int row = 1; row <= kRowCount; ++row) {
    calls.push_back("color " + std::to_string(row) + " 3DLight");
    calls.push_back("text " + std::to_string(row) + " ''");
  }
  return calls;
}

std::vector<std::string> Shown(int row, const std::string& text) {
  return {"color " + std::to_string(row) + " Window",
          "text " + std::to_string(row) + " '" + text + "'"};
}

const std::string kError(kErrorMark);
// The literal is split before 22 because a hex escape would otherwise take the digits as part of
// itself.
const std::string kHeisei22 = "\x95\xBD\x90\xAC" "22";  // 平成22
const std::string kWideHeisei22 = "\x95\xBD\x90\xAC\x82\x51\x82\x51";  // 平成２２

struct ConvertCase {
  const char* name;
  bool westernTable;
  bool eraTable;
  std::array<std::string, kRowCount> inputs;
  // Empty rows add nothing here: with inputs "2010", "", "1999" the calls go from row 1 straight
  // to row 3.
  std::vector<std::vector<std::string>> after;  // calls after the prologue
};

void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.name; }

class ConvertRowsCase : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertRowsCase, CallsInOrder) {
  const ConvertCase& c = GetParam();
  TTableDir dir;
  // A table whose flag is false is never written, which is how a case makes it missing.
  if (c.westernTable) dir.Write("db1", "2010," + kHeisei22 + "\n");
  if (c.eraTable) dir.Write("db2", kHeisei22 + ",2010\n" + kWideHeisei22 + ",2010\n");
  TRecordingRows rows;
  rows.inputs = c.inputs;
  ConvertRows(rows, dir.root());

  std::vector<std::string> expected = Prologue();
  for (const auto& part : c.after) expected.insert(expected.end(), part.begin(), part.end());
  EXPECT_EQ(rows.calls, expected);
}

// An empty input still consults the era table. With db2 missing, inputs "2010", "" and a wide era
// year show row 1, give the message at row 2 and never reach row 3. With db1 missing instead, the
// empty row 1 passes and "2010" at row 2 stops the run. Both overlong inputs are 20 bytes: 4 + 16
// and 6 + 14.
INSTANTIATE_TEST_SUITE_P(
    Runs, ConvertRowsCase,
    ::testing::Values(
        ConvertCase{"FoundErrorAndEmptyRows", true, true,
                    {"2010", "", "1999", kWideHeisei22, "", "", "", "", "", "H99"},
                    {Shown(1, kHeisei22), Shown(3, kError), Shown(4, "2010"), Shown(10, kError)}},
        ConvertCase{"AllEmpty", true, true, {}, {}},
        ConvertCase{"AllEmptyEraTableMissing", true, false, {}, {{"message"}}},
        ConvertCase{"EndsAtEmptyRowWhenEraTableMissing", true, false,
                    {"2010", "", kWideHeisei22},
                    {Shown(1, kHeisei22), {"message"}}},
        ConvertCase{"WesternTableMissingAtRowTwo", false, true, {"", "2010", "2010"},
                    {{"message"}}},
        ConvertCase{"OverlongInputIsAnError", true, true,
                    {"2010" + std::string(16, '0'), kHeisei22 + std::string(14, '2')},
                    {Shown(1, kError), Shown(2, kError)}}),
    [](const ::testing::TestParamInfo<ConvertCase>& info) { return info.param.name; });

TEST(ConvertRows, SecondRunRepeatsTheFirst) {
  TTableDir dir;
  dir.Write("db1", "2010," + kHeisei22 + "\n");
  dir.Write("db2", kHeisei22 + ",2010\n");
  TRecordingRows rows;
  rows.inputs = {"2010", "x", kHeisei22};
  ConvertRows(rows, dir.root());
  // A copy, since the log is cleared before the second run.
  const auto first = rows.calls;
  rows.calls.clear();
  ConvertRows(rows, dir.root());
  EXPECT_EQ(rows.calls, first);
}

struct RowCase {
  std::string input;
  TLookupStatus status;
  bool shown;
  std::string text;
};

TEST(ConvertRow, OneRowAsTheCommandShowsIt) {
  TTableDir dir;
  dir.Write("db1", "2010," + kHeisei22 + "\n");
  dir.Write("db2", kHeisei22 + ",2010\n");
  // Encoding turns a tag character into a NUL byte, so the last input is one byte long, not empty,
  // and shows the error mark where "" shows nothing.
  const RowCase cases[] = {
      {"2010", lsFound, true, kHeisei22},
      {kHeisei22, lsFound, true, "2010"},
      {"2011", lsNotFound, true, kError},
      {"", lsNotFound, false, ""},
      {EncodeCp932("2010\xF3\xA0\x80\x81"), lsNotFound, true, kError},  // a tag character
      {EncodeCp932("\xF3\xA0\x80\x81"), lsNotFound, true, kError},
  };
  for (const auto& c : cases) {
    const TRowOutcome outcome = RowFor(c.input, dir.root());
    EXPECT_EQ(outcome.status, c.status) << c.input;
    EXPECT_EQ(outcome.shown, c.shown) << c.input;
    EXPECT_EQ(outcome.text.view(), c.text) << c.input;
  }
  // With db2 gone, even an empty input reports the missing table, though db1 is still there.
  dir.Remove("db2");
  EXPECT_EQ(RowFor("", dir.root()).status, lsTableMissing);
  EXPECT_FALSE(RowFor("", dir.root()).shown);
}

}  // namespace
}  // namespace horone
