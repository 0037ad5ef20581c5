// How a table is read: afresh as it is (the window), or no further than
// its size at opening with a change reported (horone-convert).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TableDir.h"
#include "TableFile.h"
#include "TableScan.h"
#include "Tables.h"

namespace horone {
namespace {

using testing::TTableDir;

struct ChangeCase {
  const char* name;
  void (*change)(const std::filesystem::path& table);
  const char* yearText;
  TLookupStatus bounded;  // read no further than the size at opening
  TLookupStatus afresh;   // read as it is now
  int error;              // of the bounded read
};

void Append(const std::filesystem::path& table) {
  std::ofstream(table, std::ios::app | std::ios::binary) << "2011,H23\n";
}
void Shrink(const std::filesystem::path& table) { std::filesystem::resize_file(table, 9); }
void Keep(const std::filesystem::path&) {}

TEST(TableRead, BoundedReadReportsAChangedTable) {
  const ChangeCase cases[] = {
      {"grown: not read past its size", Append, "2011", lsNotFound, lsFound, kChangedWhileRead},
      // Read to its size in one block all the same.
      {"grown: found before the end", Append, "2010", lsFound, lsFound, kChangedWhileRead},
      {"shrunk", Shrink, "H24", lsNotFound, lsNotFound, kChangedWhileRead},
      {"unchanged", Keep, "H24", lsNotFound, lsNotFound, 0},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTableDir dir;
    dir.Write("db1", "2010,H22\n1999,H11\n");
    const std::filesystem::path path = dir.path() / "db" / "db1";
    const TTableFile file(path.string());
    ASSERT_TRUE(file.IsOpen());
    c.change(path);

    TResultText result;
    TFileSource bounded(file);
    EXPECT_EQ(ScanTable(bounded, file.Size(), c.yearText, result), c.bounded);
    EXPECT_EQ(bounded.Error(), c.error);

    ASSERT_EQ(::lseek(file.fd(), 0, SEEK_SET), 0);
    TFileSource afresh(file.fd());
    EXPECT_EQ(ScanTable(afresh, file.Size(), c.yearText, result), c.afresh);
    EXPECT_EQ(afresh.Error(), 0);
  }
}

// Every way of reading gives the same answers for a table left as it is.
TEST(TableRead, EveryWayAnswersAlike) {
  TTableDir dir;
  dir.Write("db1", "2010,H22\n2011,H23\n");
  dir.Write("db2", "H22,2010\n");
  for (const TTableRead read : {trAfresh, trInPlace, trHeld}) {
    TTables tables(dir.root(), read);
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(tables.RowFor("2011").text.view(), "H23") << read;
      EXPECT_EQ(tables.RowFor("H23").status, lsNotFound) << read;
      EXPECT_EQ(tables.Error(), 0) << read;
    }
  }
}

// A row whose text is read past the table's first block: the reader's keys,
// sought in that same scan, answer as their own lookups do (first match).
TEST(TableRead, ReaderKeysOfARowAnswerAsTheirOwnLookups) {
  std::string db2;
  for (int i = 0; db2.size() < (std::size_t{1} << 18); ++i)
    db2 += "X" + std::to_string(i) + "," + std::to_string(i % 1000) + "\n";
  db2 += "H22,2010\nH22,1999\nH23,\nH23,2011\n";
  TTableDir dir;
  dir.Write("db1", "2010,H22\n");
  dir.Write("db2", db2);
  for (const TTableRead read : {trAfresh, trInPlace, trHeld}) {
    TTables tables(dir.root(), read);
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(tables.RowFor("H 22").text.view(), "2010") << read;
      EXPECT_EQ(tables.RowFor("H 23").text.view(), kErrorMark) << read;  // no digit: stops
      EXPECT_EQ(tables.RowFor("X 5").text.view(), "5") << read;
      EXPECT_EQ(tables.Error(), 0) << read;
    }
  }
}

}  // namespace
}  // namespace horone
