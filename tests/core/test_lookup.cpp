/*
 * Checks year lookups in two text tables from the choice of table to the trimmed answer.
 * SelectTable picks db1 or db2 by the year text's bytes, the scan finds the first token equal to
 * that text, and CutAfterDigits shortens the token after it to the result. The rules are pinned
 * once as a list of small tables with expected answers. The later tests then compare faster or
 * wider paths with simpler ones: many keys against one key, raw bytes against bytes already put
 * through text mode, CRLF files against LF files. Expected answers there are mostly computed, so a
 * change to a rule belongs in the list of cases first.
 */
#include "Lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableDir.h"
#include "TableScan.h"
#include "Tables.h"

namespace horone {
namespace {

using testing::TTableDir;
using namespace std::string_literals;

// Code page 932 spellings used below.
const std::string kHeisei = "\x95\xBD\x90\xAC";                   // 平成
const std::string kNen = "\x94\x4E";                               // 年
const std::string kWide2010 = "\x82\x51\x82\x4F\x82\x50\x82\x4F";  // ２０１０
const std::string kWide22 = "\x82\x51\x82\x51";                    // ２２

struct SelectCase {
  std::string text;
  TTable table;
};

// The Western range runs bytewise from "1596" to "2087", with a second one for the same years in
// full-width digits. "16" is inside because its second byte is above '5', while "1" and "159" are
// prefixes of "1596" and sort before it. "20870" extends "2087" and so falls past the end. Bytes
// must compare as unsigned: with signed char, 0x82 would be negative and "1\x82\xA0" would drop
// below "1596" into the Era table.
TEST(SelectTable, OrdersBytesUnsignedWithPrefixFirst) {
  const SelectCase cases[] = {
      {"2010", TTable::Western},
      {kWide2010, TTable::Western},
      {kHeisei + "22", TTable::Era},
      {kHeisei + kWide22, TTable::Era},
      {"", TTable::Era},
      {"1596", TTable::Western},
      {"2087", TTable::Western},
      {"\x82\x50\x82\x54\x82\x58\x82\x55", TTable::Western},  // １５９６
      {"\x82\x51\x82\x4F\x82\x57\x82\x56", TTable::Western},  // ２０８７
      {"1595", TTable::Era},
      {"2088", TTable::Era},
      {"\x82\x50\x82\x54\x82\x58\x82\x54", TTable::Era},  // １５９５
      {"\x82\x51\x82\x4F\x82\x57\x82\x57", TTable::Era},  // ２０８８
      {"16", TTable::Western},
      {"2", TTable::Western},
      {"2010" + kNen, TTable::Western},
      {"1\x82\xA0", TTable::Western},  // 1あ: 0x82 sorts after every digit
      {"1", TTable::Era},
      {"159", TTable::Era},
      {"20870", TTable::Era},
      {" 2010", TTable::Era},
  };
  for (const auto& c : cases) EXPECT_EQ(SelectTable(c.text), c.table) << c.text;
}

// An empty root gives a path relative to the working directory, and a root that already ends in a
// slash must not get a second one.
TEST(Tables, JoinRootAndDbOnce) {
  EXPECT_EQ(TTables().Path(TTable::Western), "db/db1");
  EXPECT_EQ(TTables().Path(TTable::Era), "db/db2");
  EXPECT_EQ(TTables("/x").Path(TTable::Western), "/x/db/db1");
  EXPECT_EQ(TTables("/x/").Path(TTable::Era), "/x/db/db2");
}

struct CutCase {
  std::string value;
  bool ok;
  std::string result;
};

// The cut keeps everything up to the end of the first run of ASCII digits, so "2010/11" gives
// "2010" and the trailing LF goes too. Without such a digit there is no result. The limit applies
// to the kept part: 17 letters and "12" make 19 bytes and fit, one more letter makes 20 and is
// refused.
TEST(CutAfterDigits, KeepsThroughFirstDigitRun) {
  const CutCase cases[] = {
      {kHeisei + "22\n", true, kHeisei + "22"},
      {"2010\n", true, "2010"},
      {kHeisei + "22" + kNen, true, kHeisei + "22"},
      {"2010/11", true, "2010"},
      {kHeisei + kWide22, false, ""},                     // full-width digits are no digits
      {kHeisei + "\n", false, ""},                         // no digit at all
      {std::string(17, 'x') + "12", true, std::string(17, 'x') + "12"},  // 19 bytes fit
      {std::string(18, 'x') + "12", false, ""},           // 20 bytes do not
  };
  for (const auto& c : cases) {
    TResultText r;
    EXPECT_EQ(CutAfterDigits(c.value, r), c.ok) << c.value;
    // On refusal the content of the result is not specified here, so it is read only after
    // success. The NUL after the last byte is part of the contract: 19 bytes of text take 20 with
    // it.
    if (c.ok) {
      EXPECT_EQ(r.view(), c.result);
      EXPECT_EQ(r.bytes[r.length], '\0');
    }
  }
}

// One table and one year text with the expected outcome; the result is compared only when the
// status is lsFound.
struct LookupCase {
  const char* name;
  std::string table;  // content of the table the year text selects
  std::string year;
  TLookupStatus status;
  std::string result;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of LookupCase. Failures then show the case's name.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class LookupYearTable : public ::testing::TestWithParam<LookupCase> {};

// The case's table is written where SelectTable will look, and the other file gets a harmless
// line. Where an answer is expected, reading the wrong file shows up as not found instead of as a
// missing table.
TEST_P(LookupYearTable, ScansAsTextModeLines) {
  const LookupCase& c = GetParam();
  TTableDir dir;
  const bool western = SelectTable(c.year) == TTable::Western;
  dir.Write(western ? "db1" : "db2", c.table);
  dir.Write(western ? "db2" : "db1", "unrelated,1\n");
  TResultText r;
  EXPECT_EQ(LookupYear(c.year, r, dir.root()), c.status);
  if (c.status == lsFound) {
    EXPECT_EQ(r.view(), c.result);
  }
}

// Exactly one full piece, 20479 bytes, from which cases cut a prefix to put the boundary where
// they want it. With substr(2), 20477 letters and "20" fill the first piece, so the next one
// starts with "10,H22": key "10" is found and "2010" is not. With substr(10), 20469 letters and
// the ten bytes of ",2010,H22\n" fit exactly. It must stay defined above kLookupCases, which uses
// it during initialisation.
const std::string kPad(kMaxPieceBytes, 'A');

// The ScanTextFor test below runs over these tables and year texts too, so a new row is checked
// both ways. CrNotCounted shows that CRs go before the pieces are measured: 20471 letters and
// ",2010,H2" make 20479 bytes without the 20 CRs, so the value is cut to "H2".
const LookupCase kLookupCases[] = {
        LookupCase{"Found", "2009,H21\n2010," + kHeisei + "22\n", "2010", lsFound, kHeisei + "22"},
        LookupCase{"WideDigits", kWide2010 + "," + kHeisei + "22\n", kWide2010, lsFound,
                   kHeisei + "22"},
        LookupCase{"EraToWestern", kHeisei + kWide22 + ",2010\n", kHeisei + kWide22, lsFound,
                   "2010"},
        LookupCase{"CrLfLines", "2009,H21\r\n2010," + kHeisei + "22\r\n", "2010", lsFound,
                   kHeisei + "22"},
        LookupCase{"CrDroppedInsideToken", "20\r10,H2\r2\n", "2010", lsFound, "H22"},
        LookupCase{"CtrlZEndsData", "2009,H21\n\x1A" "2010,H22\n", "2010", lsNotFound, ""},
        LookupCase{"OnlyCtrlZ", "\x1A", "2010", lsNotFound, ""},
        LookupCase{"FirstMatchWins", "2010,H22\n2010,H23\n", "2010", lsFound, "H22"},
        LookupCase{"EmptyFieldsVanish", ",,2010,,H22,,\n", "2010", lsFound, "H22"},
        LookupCase{"SeveralPairsOnALine", "2009,H21,2010,H22\n", "2010", lsFound, "H22"},
        LookupCase{"ValuesAreTokensToo", "H21,2010,H22\n", "2010", lsFound, "H22"},
        LookupCase{"LastTokenHoldsLf", kHeisei + "22,2010\n", "2010", lsNotFound, ""},
        LookupCase{"TokensNotTrimmed", " 2010,H22\n", "2010", lsNotFound, ""},
        LookupCase{"ValueCutAfterDigits", "2010," + kHeisei + "22" + kNen + ",x\n", "2010",
                   lsFound, kHeisei + "22"},
        LookupCase{"LastLineWithoutLf", "2009,H21\n2010,H22", "2010", lsFound, "H22"},
        LookupCase{"EmptyTable", "", "2010", lsNotFound, ""},
        LookupCase{"EmptyYearText", ",\n,,\n", "", lsNotFound, ""},
        LookupCase{"YearTextWithComma", "a,b,1\n", "a,b", lsNotFound, ""},
        LookupCase{"NulHidesRestOfLine", "x,1\0" "2010,H22\n2010,H23\n"s, "2010", lsFound,
                   "H23"},
        // Choices for entries the format cannot use: the first match decides.
        LookupCase{"MatchWithoutValueStops", "2010\0,H22\n2010,H23\n"s, "2010", lsNotFound,
                   ""},
        LookupCase{"LfInYearTextHasNoValue", "2010\n,H22\n", "2010\n", lsNotFound, ""},
        LookupCase{"MatchAtEndOfData", "x,2010", "2010", lsNotFound, ""},
        LookupCase{"ValueWithoutDigitStops", "2010," + kHeisei + "\n2010,H22\n", "2010",
                   lsNotFound, ""},
        LookupCase{"ValueTooLong", "2010," + std::string(18, 'x') + "22\n", "2010",
                   lsNotFound, ""},
        LookupCase{"YearTextTooLong", std::string(20, '9') + ",1\n", std::string(20, '9'),
                   lsNotFound, ""},
        LookupCase{"YearTextWithNul", "20\0" "10,1\n20,2\n"s, "20\0" "10"s, lsNotFound, ""},
        // Lines over 20479 bytes arrive in pieces, each a line of its own.
        LookupCase{"PieceStartsLikeALine", kPad.substr(2) + "2010,H22\n", "10", lsFound,
                   "H22"},
        LookupCase{"TokenSplitAtPiece", kPad.substr(2) + "2010,H22\n", "2010", lsNotFound, ""},
        LookupCase{"KeyAtPieceEndHasNoValue", kPad.substr(5) + "2010,H22\n", "2010",
                   lsNotFound, ""},
        LookupCase{"ExactPieceLine", kPad.substr(10) + ",2010,H22\n", "2010", lsFound, "H22"},
        LookupCase{"CrNotCounted", kPad.substr(8) + std::string(20, '\r') + ",2010,H22\n",
                   "2010", lsFound, "H2"},
        LookupCase{"SecondPieceKeepsNoState",
                   kPad.substr(5) + "2010," + kPad.substr(0, 100) + ",x,H1\n", "x", lsFound,
                   "H1"},
        LookupCase{"NulInFirstPieceOnly",
                   std::string(kPad.size(), '\0') + "2010,H22\n", "2010", lsFound, "H22"},
        LookupCase{"LfKeyNeverMatchesNextLine", "2010\n,H22\n", "2010", lsNotFound, ""}};

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, LookupYearTable, ::testing::ValuesIn(kLookupCases),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

// Keys placed around the read-ahead block boundaries.
TEST(LookupYear, FindsKeysAcrossBlocks) {
  // All keys begin with 'k', 't' or 'z', which sort outside the Western range, so db2 alone is
  // needed.
  std::string table;
  for (int i = 0; table.size() < (std::size_t{3} << 20); ++i)
    table += "k" + std::to_string(i) + ",v" + std::to_string(i) + "\n";
  std::string longLine(std::size_t{2} << 20, 'z');  // longer than a block
  table += longLine + "\n" + "tail,T9\n";
  TTableDir dir;
  dir.Write("db2", table);
  const std::pair<std::string, std::string> cases[] = {
      {"k0", "v0"}, {"k40000", "v40000"}, {"k80000", "v80000"}, {"k150000", "v150000"},
      {"tail", "T9"}};
  for (const auto& [key, want] : cases) {
    TResultText r;
    ASSERT_EQ(LookupYear(key, r, dir.root()), lsFound) << key;
    EXPECT_EQ(r.view(), want) << key;
  }
  TResultText r;
  EXPECT_EQ(LookupYear("k-1", r, dir.root()), lsNotFound);
  // Nineteen bytes is the longest year text that can match. This one equals the start of every
  // piece of the long line, so it is refused only if the token's end is checked as well.
  EXPECT_EQ(LookupYear(std::string(kMaxPieceBytes, 'z').substr(0, 19), r, dir.root()),
            lsNotFound);
}

// A scan for several year texts at once answers each as a scan for it
// alone does, over every table above and one of several blocks, whichever
// text the scan is made for.
TEST(ScanTextFor, AnswersEachKeyAsItsOwnScan) {
  std::vector<std::string> tables, keys;
  for (const LookupCase& c : kLookupCases) {
    tables.push_back(c.table);
    if (CanEqualToken(c.year)) keys.push_back(c.year);
  }
  std::string blocks;
  // Keys repeat after 70000 lines: "k0" comes first with v0 and again with v70000, and the first
  // must win. The table ends before i reaches 99999, so "v99999" is absent.
  for (int i = 0; blocks.size() < (std::size_t{1} << 20); ++i)
    blocks += "k" + std::to_string(i % 70000) + ",v" + std::to_string(i) + "\r\n";
  tables.push_back(blocks);
  for (const char* key : {"k0", "k69999", "k40000", "k4", "k400", "v99999", "k-1", "20"})
    keys.push_back(key);  // some the start of others
  keys.push_back("H22");
  for (const std::string& table : tables)
    for (std::size_t first = 0; first < keys.size(); ++first) {
      // Slot 0 is the key the scan is made for; the other four are room that the callback fills
      // with further keys, seven places apart in the list.
      std::vector<TScanKey> scan(1 + 4);
      scan[0].yearText = keys[first];
      TMemorySource source(table);
      TTableText text(source, table.size());
      const std::size_t count = ScanTextFor(
          text, scan.data(), scan.size(), [&](TScanKey* more, std::size_t room) {
            for (std::size_t k = 0; k < room; ++k)
              more[k].yearText = keys[(first + (k + 1) * 7) % keys.size()];
            return room;
          });
      // Only the first key is sure of an answer. The scan may stop with others undecided, and
      // those are skipped below instead of counting as not found.
      ASSERT_TRUE(scan[0].decided);
      for (std::size_t k = 0; k < count; ++k) {
        const TScanKey& key = scan[k];
        if (!key.decided) continue;
        TMemorySource alone(table);
        TResultText want;
        const std::string what = std::string(key.yearText) + " in " + table.substr(0, 40);
        ASSERT_EQ(key.status, ScanTable(alone, table.size(), key.yearText, want)) << what;
        if (key.status == lsFound) {
          EXPECT_EQ(key.result.view(), want.view()) << what;
        }
      }
    }
}

// Text mode is applied from where the needle's pass meets a CR or 0x1A:
// each case, placed at the start of the table and across the first two
// read blocks' ends, answers as the same bytes with text mode applied
// first. The filler's digits make "2010" a dense needle; J and M share
// their low four bits with 0x1A and CR.
TEST(ScanTable, TextModeWhereTheSearchMeetsIt) {
  const std::pair<const char*, std::string> cases[] = {
      {"CrSplitsNeedle", "20\r10,H22\n"},
      {"CrAfterNeedle", "2010\r,H22\n"},
      {"CrInValue", "2010,H\r22\n"},
      {"CrBeforeNeedle", "x\r2010,H22\n2010,H23\n"},
      {"CrJoinsLines", "x,2010\r\r\n,H22\n"},
      {"CtrlZAfterNeedle", "x,2010\x1A,H22\n2010,H23\n"},
      {"CtrlZSplitsNeedle", "20\x1A" "10,H22\n"},
      {"CtrlZEndsLastPiece", "2010,H22\x1A" "2010,H23\n"},
      {"CtrlZBeforeNeedle", "\x1A" "2010,H22\n"},
      {"SparseNeedles", "x\rJ1,H1\rM1,H2\n" + kHeisei + "2\r2,H3\n"},
      {"NoStop", "2010,H22\nJ1,H1\n"}};
  const std::string years[] = {"2010", "J1", "M1", "x", kHeisei + "22", "H22"};
  std::string filler;
  for (int i = 0; filler.size() < (std::size_t{300} << 10); ++i)
    filler += std::to_string(1000 + i % 9000) + ",H" + std::to_string(i % 100) + "\n";
  // First block: 64 KiB and a piece; the second twice that.
  const std::size_t firstEnd = (std::size_t{1} << 16) + kMaxPieceBytes;
  // The 140 consecutive starts give each case every alignment modulo 16, 32, 64 and 128. The other
  // places run from 24 bytes before to 7 after offsets 86015 and 258045, the ends of the first two
  // blocks; the filler's 300 KiB reach past both.
  std::vector<std::size_t> places;
  for (std::size_t at = 0; at < 140; ++at) places.push_back(at);
  for (const std::size_t end : {firstEnd, 3 * firstEnd})
    for (std::size_t at = end - 24; at < end + 8; ++at) places.push_back(at);
  for (const auto& [name, bytes] : cases)
    for (const std::size_t at : places) {
      // The filler cut at a line end before `at`, padded up to it.
      const std::size_t cut = at == 0 ? 0 : filler.rfind('\n', at - 1) + 1;
      // For `at` 10 the cut is 8, after "1000,H0\n", and two 'y' fill the gap. Before the first
      // LF, rfind returns npos and adding 1 wraps to 0, so the padding starts the table. Place 0
      // needs its own branch because at - 1 would wrap and search the whole filler.
      const std::string table =
          filler.substr(0, cut) + std::string(at - cut, 'y') + bytes + filler.substr(0, 200);
      std::string text = table;
      // TextMode works in place and returns the new length, so the string must be shrunk to it
      // before it serves as the reference.
      text.resize(TTableText::TextMode(text.data(), text.size()));
      for (const std::string& year : years) {
        const std::string what = std::string(name) + " at " + std::to_string(at) + " for " + year;
        TTableText settled(text);
        TResultText want;
        const TLookupStatus expect = ScanText(settled, year, want);
        TMemorySource source(table);
        TResultText got;
        ASSERT_EQ(ScanTable(source, table.size(), year, got), expect) << what;
        if (expect == lsFound) {
          ASSERT_EQ(got.view(), want.view()) << what;
        }
        // The window's scan, another key decided in the runs before.
        TMemorySource rowSource(table);
        TTableText row(rowSource, table.size());
        TScanKey keys[2];
        keys[0].yearText = year;
        // "H99" occurs in the filler only as the last token of a line, where it holds the LF and
        // so cannot match. Carrying it along must leave the first key's answer unchanged.
        ScanTextFor(row, keys, 2, [](TScanKey* more, std::size_t) {
          more[0].yearText = "H99";
          return std::size_t{1};
        });
        ASSERT_EQ(keys[0].status, expect) << what;
        if (expect == lsFound) {
          ASSERT_EQ(keys[0].result.view(), want.view()) << what;
        }
      }
    }
}

// The CRLF file is 200000 bytes longer than the LF one, so block ends fall at different lines in
// the two. "k200000" is one past the last key and must be missing from both.
TEST(LookupYear, CrLfAcrossBlocksMatchesLf) {
  std::string lf, crlf;
  for (int i = 0; i < 200000; ++i) {
    const std::string line = "k" + std::to_string(i) + ",v" + std::to_string(i % 10);
    lf += line + "\n";
    crlf += line + "\r\n";
  }
  TTableDir a, b;
  a.Write("db2", lf);
  b.Write("db2", crlf);
  for (const char* key : {"k0", "k99999", "k199999", "k200000"}) {
    TResultText ra, rb;
    const TLookupStatus sa = LookupYear(key, ra, a.root());
    EXPECT_EQ(sa, LookupYear(key, rb, b.root())) << key;
    EXPECT_EQ(ra.view(), rb.view()) << key;
  }
}

TEST(LookupYear, UnopenableTableIsMissing) {
  TTableDir dir;
  dir.Write("db1", "2010,H22\n");
  TResultText r;
  EXPECT_EQ(LookupYear("H22", r, dir.root()), lsTableMissing);  // no db2
  // An empty text is merely not found when its table exists, so a missing table takes precedence
  // even for a text that cannot match.
  EXPECT_EQ(LookupYear("", r, dir.root()), lsTableMissing);
  // On POSIX systems a folder can be opened for reading and fail only on the read, yet it has to
  // count as missing. The lookup of "2010" still succeeds, since it needs db1 alone.
  std::filesystem::create_directory(dir.path() / "db" / "db2");  // a folder, not a file
  EXPECT_EQ(LookupYear("H22", r, dir.root()), lsTableMissing);
  EXPECT_EQ(LookupYear("2010", r, dir.root()), lsFound);
  dir.Remove("db1");
  EXPECT_EQ(LookupYear("2010", r, dir.root()), lsTableMissing);
}

TEST(LookupYear, RelativeToWorkingDirectory) {
  TTableDir dir;
  dir.Write("db1", "2010,H22\n");
  dir.Write("db2", "H22,2010\n");
  // The working directory belongs to the whole process, so it is put back before the checks and
  // later tests see the old one.
  const auto saved = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  TResultText r;
  const TLookupStatus status = LookupYear("2010", r);
  std::filesystem::current_path(saved);
  EXPECT_EQ(status, lsFound);
  EXPECT_EQ(r.view(), "H22");
}

}  // namespace
}  // namespace horone
