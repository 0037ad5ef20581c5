// The read-once snapshot against LookupYear: the shipped tables with every
// token they hold and variants of it, then random tables with the bytes
// that matter (comma, LF, CR, 0x1A, NUL, digits, double-byte characters)
// and lines longer than one 20479-byte piece.
#include "TableSnapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Lookup.h"
#include "TableDir.h"

namespace horone {
namespace {

using testing::TTableDir;

std::string Show(std::string_view s) {
  std::string out;
  for (const unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out.size() > 80 ? out.substr(0, 80) + "..." : out;
}

// Each key through LookupYear and through both ways of the snapshot.
// Returns how many keys were found.
int ExpectSameAnswers(const std::string& root, const std::vector<std::string>& keys) {
  TTableSnapshot snapshots[2];
  int error = 0;
  EXPECT_EQ(snapshots[0].Load(root + "/db/db1", error), TTableSnapshot::TLoad::Read);
  EXPECT_EQ(snapshots[1].Load(root + "/db/db2", error), TTableSnapshot::TLoad::Read);
  int found = 0;
  for (const std::string& key : keys) {
    TResultText expected;
    const TLookupStatus status = LookupYear(key, expected, root);
    EXPECT_NE(status, lsTableMissing);
    found += status == lsFound;
    TTableSnapshot& snapshot = snapshots[static_cast<int>(SelectTable(key))];
    const TTableSnapshot::TEntry scanned = snapshot.Scan(key);
    EXPECT_EQ(scanned.found, status == lsFound) << Show(key);
    if (scanned.found && status == lsFound) {
      EXPECT_EQ(scanned.result.view(), expected.view()) << Show(key);
    }
    TTableSnapshot::TEntry indexed;
    EXPECT_TRUE(snapshot.FindInIndex(key, indexed)) << "index dropped";
    EXPECT_EQ(indexed.found, status == lsFound) << Show(key);
    if (indexed.found && status == lsFound) {
      EXPECT_EQ(indexed.result.view(), expected.view()) << Show(key);
    }
  }
  return found;
}

// Every token of the data (split at commas and LF), as the keys to try.
std::set<std::string> Tokens(std::string_view data) {
  std::set<std::string> tokens;
  std::string token;
  for (const char c : data) {
    if (c == ',' || c == '\n') {
      if (!token.empty()) tokens.insert(token);
      if (c == '\n' && !token.empty()) tokens.insert(token + '\n');
      token.clear();
    } else {
      token += c;
    }
  }
  if (!token.empty()) tokens.insert(token);
  return tokens;
}

TEST(TableSnapshot, AnswersAsLookupYearOnShippedTables) {
  std::vector<std::string> keys = {"", "2010", "2010,", "1", std::string(20, '2'), "2088"};
  for (const char* name : {"/db/db1", "/db/db2"}) {
    TTableSnapshot snapshot;
    int error = 0;
    ASSERT_EQ(snapshot.Load(std::string(HORONE_SOURCE_DIR) + name, error), TTableSnapshot::TLoad::Read);
    ASSERT_FALSE(snapshot.data().empty());
    for (const std::string& token : Tokens(snapshot.data())) {
      keys.push_back(token);
      keys.push_back(token.substr(0, token.size() - 1));  // a prefix
      keys.push_back(token + "x");
    }
  }
  EXPECT_GT(ExpectSameAnswers(HORONE_SOURCE_DIR, keys), 10000);
}

TEST(TableSnapshot, AnswersAsLookupYearOnRandomTables) {
  std::mt19937 random(20240611);
  // Bytes the rules act on; "\x82\x51" is a full-width digit, "\x95\xBD" a kanji.
  const std::vector<std::string> parts = {
      "1", "2", "0", "9", "a", ",", ",", ",", "\n", "\n", "\r", "\r\n", "\x1A",
      std::string(1, '\0'), "\x82\x51", "\x95\xBD", " ", "20", "10", "2010"};
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };

  int found = 0, tried = 0;
  for (int round = 0; round < 100; ++round) {
    std::string tables[2];
    for (std::string& table : tables) {
      const std::size_t count = pick(60);
      for (std::size_t i = 0; i < count; ++i) {
        if (pick(150) == 0) {
          // A line of more than one piece, of short tokens, so that some
          // tokens straddle the 20479-byte boundary.
          while (table.size() % 20479 != 0 || table.size() < 20479 * (1 + pick(2)))
            table += pick(3) == 0 ? "," : parts[pick(4)];
          if (pick(2)) table += "\n";
        }
        const std::string& part = parts[pick(parts.size())];
        if (part == "\x1A" && pick(4) != 0) continue;  // keep most data reachable
        table += part;
      }
    }
    TTableDir dir;
    dir.Write("db1", tables[0]);
    dir.Write("db2", tables[1]);

    std::vector<std::string> keys;
    for (const std::string& table : tables)
      for (const std::string& token : Tokens(table)) {
        if (token.size() <= 20) keys.push_back(token);
        if (token.size() > 1 && token.size() <= 21) keys.push_back(token.substr(1));
      }
    for (int i = 0; i < 20; ++i) {
      std::string key;
      for (std::size_t n = 1 + pick(4); n > 0; --n) key += parts[pick(parts.size())];
      keys.push_back(key);
    }
    keys.push_back("");
    SCOPED_TRACE("round " + std::to_string(round));
    found += ExpectSameAnswers(dir.root(), keys);
    tried += static_cast<int>(keys.size());
    if (HasFailure()) break;
  }
  // Both answers occur often: the comparison is not between empty tables.
  EXPECT_GT(found, tried / 20);
  EXPECT_LT(found, tried - tried / 20);
  std::printf("random tables: %d of %d keys found\n", found, tried);
}

// A token with an earlier one's bytes adds nothing to the index, however
// near it stands (two tokens later, as a line's value after the line
// before's) and whatever value follows it: the first one counts.
TEST(TableSnapshot, RepeatedTokensAnswerAsTheFirst) {
  TTableDir dir;
  dir.Write("db1", "");
  dir.Write("db2", "k1,ab\nk2,ab\nab,zz9\nk3,ab,k1,q7\nab,k1\nk1\n");
  ExpectSameAnswers(dir.root(), {"ab", "k1", "k2", "k3", "zz9", "q7"});
}

// Every two-byte token once: an index of them would outgrow twice the
// table, so it is dropped and every lookup scans, with the same answers.
TEST(TableSnapshot, IndexTooLargeIsDroppedForScans) {
  // 614,125 distinct tokens, 85 a line: more than the slots of the
  // smallest index's budget can hold.
  std::string table;
  for (int a = 0x30; a < 0x85; ++a)
    for (int b = 0x30; b < 0x85; ++b) {
      for (int c = 0x30; c < 0x85; ++c)
        table += {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), ','};
      table.back() = '\n';
    }
  table += "2010,H22,7,8\n";
  TTableSnapshot snapshot;
  snapshot.LoadBytes(table);
  TTableSnapshot::TEntry entry;
  EXPECT_FALSE(snapshot.FindInIndex("2010", entry));
  for (const char* key : {"2010", "7", "x", "2010"}) {
    entry = snapshot.Find(key);
    EXPECT_EQ(entry.found, key != std::string_view("x")) << key;
  }
  EXPECT_EQ(snapshot.Find("2010").result.view(), "H22");
  EXPECT_EQ(snapshot.Find("7").result.view(), "8");
  EXPECT_EQ(snapshot.Find("ab").result.view(), "");
}

// Lookups answer alike before, while and after the index is built, in
// slices that stop between lines or within one line of many pieces.
TEST(TableSnapshot, FindAnswersAlikeWhileIndexing) {
  for (const char* end : {"\n", ","}) {
    std::string table;
    for (int year = 0; year < 200000; ++year)
      table += "K" + std::to_string(year) + ",Y" + std::to_string(year * 7 % 1000) + end;
    TTableSnapshot snapshot, scanned;
    snapshot.LoadBytes(table);
    scanned.LoadBytes(table);
    for (int i = 0; i < 3000; ++i) {
      const int year = i * 7919 % 210000;
      const std::string key = "K" + std::to_string(year);
      const TTableSnapshot::TEntry entry = snapshot.Find(key);
      const TTableSnapshot::TEntry expected = scanned.Scan(key);
      ASSERT_EQ(entry.found, expected.found) << key << " " << (*end == ',' ? "one line" : "lines");
      // (In one line, a token cut by a piece boundary is not found.)
      if (*end == '\n') {
        ASSERT_EQ(entry.found, year < 200000) << key;
      }
      if (entry.found) {
        ASSERT_EQ(entry.result.view(), expected.result.view()) << key;
      }
    }
    TTableSnapshot::TEntry entry;
    EXPECT_TRUE(snapshot.FindInIndex("K5", entry));
  }
}

// Keys chosen to share the low bits of the standard library's string hash,
// as a hostile table would, against random keys of the same shape: the
// index must not pile them into one chain. Compares counts of its work.
TEST(TableSnapshot, CraftedCollisionsCostAsRandomKeys) {
  constexpr int kKeys = 2000;
  constexpr std::size_t kLowBits = (std::size_t{1} << 12) - 1;  // 4096: all the slots used
  std::mt19937 random(7);
  auto key = [&] {
    std::string k(8, 'a');
    for (char& c : k) c = static_cast<char>('a' + random() % 26);
    return k;
  };
  std::vector<std::string> keys[2];
  std::set<std::string> seen;
  while (keys[0].size() < kKeys) {
    const std::string k = key();
    if ((std::hash<std::string_view>()(k) & kLowBits) == 0 && seen.insert(k).second)
      keys[0].push_back(k);
  }
  while (keys[1].size() < kKeys) {
    const std::string k = key();
    if (seen.insert(k).second) keys[1].push_back(k);
  }
  std::size_t work[2];
  for (int t = 0; t < 2; ++t) {
    std::string table;
    for (const std::string& k : keys[t]) table += k + ",1\n";
    TTableSnapshot snapshot;
    snapshot.LoadBytes(table);
    TTableSnapshot::TEntry entry;
    for (const std::string& k : keys[t]) {
      ASSERT_TRUE(snapshot.FindInIndex(k, entry));
      ASSERT_TRUE(entry.found) << k;
    }
    for (const std::string& k : keys[1 - t]) {
      ASSERT_TRUE(snapshot.FindInIndex(k, entry));
      ASSERT_FALSE(entry.found) << k;
    }
    work[t] = snapshot.work();
  }
  std::printf("index work: crafted keys %zu, random keys %zu\n", work[0], work[1]);
  EXPECT_LE(work[0], 2 * work[1]);
}

}  // namespace
}  // namespace horone
