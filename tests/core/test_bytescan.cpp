#include "ByteScan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace horone {
namespace {

using TFindEvent = std::size_t (*)(const char*, std::size_t, std::string_view, TEvent&);

// Every form of the search this processor can run.
std::vector<std::pair<std::string, TFindEvent>> Forms() {
  std::vector<std::pair<std::string, TFindEvent>> forms = {{"scalar", FindEventScalar},
                                                           {"chosen", FindEvent}};
#if defined(__x86_64__)
  forms.push_back({"SSE2", FindEventSse2});
  if (HaveAvx2()) forms.push_back({"AVX2", FindEventAvx2});
#endif
  return forms;
}

// Each form of the search against the plain library answer; returns a
// message when one differs.
std::string Check(const std::string& hay, const std::string& needle) {
  static const std::vector<std::pair<std::string, TFindEvent>> forms = Forms();
  const std::size_t special = hay.find_first_of("\r\x1A");
  const std::size_t found = hay.find(needle);
  const std::size_t wantAt = std::min({special, found, hay.size()});
  const TEvent want = wantAt == hay.size() ? evNone : wantAt == special ? evSpecial : evNeedle;
  for (const auto& [name, find] : forms) {
    TEvent got;
    const std::size_t gotAt = find(hay.data(), hay.size(), needle, got);
    if (gotAt != wantAt || got != want)
      return name + " gives " + std::to_string(gotAt) +
             "/" + std::to_string(got) + ", want " + std::to_string(wantAt) + "/" +
             std::to_string(want) + " for needle of " + std::to_string(needle.size()) +
             " bytes in " + std::to_string(hay.size()) + " bytes";
  }
  return {};
}

// Needles of every allowed length (1 to 19 bytes), with double-byte text.
std::string Needle(std::size_t m) {
  const std::string text = "\x95\xBD\x90\xAC" "2010,H22\x94\x4E" "1989\n\x82\x51";
  return text.substr(0, m);
}

// Near misses: the needle with one byte changed (first, last or a middle
// one, so that only the middle compare can reject it), at every offset
// around the 16-byte vector edges, alone or before a real match or a CR.
TEST(FindEvent, RejectsNearMissesAtEveryOffset) {
  for (std::size_t m = 1; m <= 19; ++m) {
    const std::string needle = Needle(m);
    for (std::size_t pos = 0; pos < 40; ++pos)
      for (std::size_t changed = 0; changed < m; ++changed)
        for (std::size_t after : {0, 1, 2, 15, 16, 17, 31, 33}) {
          std::string miss = needle;
          miss[changed] = miss[changed] == 'H' ? 'S' : 'H';  // 「2H1」 for 「201」
          std::string hay = std::string(pos, 'x') + miss + std::string(after, 'y');
          ASSERT_EQ(Check(hay, needle), "") << "miss at " << pos << ", byte " << changed;
          if (after >= m) {
            hay.replace(hay.size() - m, m, needle);
            ASSERT_EQ(Check(hay, needle), "") << "miss at " << pos << ", then match";
            hay.back() = '\r';
            ASSERT_EQ(Check(hay, needle), "") << "miss at " << pos << ", then CR";
          }
        }
  }
}

// A match or a special byte at every offset around the vector edges, the
// other one just before or after it, and matches that overlap.
TEST(FindEvent, FindsFirstEventAtEveryOffset) {
  for (std::size_t m = 1; m <= 19; ++m) {
    const std::string needle = Needle(m);
    for (std::size_t size = m; size < 70; ++size)
      for (std::size_t pos = 0; pos + m <= size; ++pos) {
        std::string hay(size, 'x');
        hay.replace(pos, m, needle);
        ASSERT_EQ(Check(hay, needle), "") << "match at " << pos;
        for (std::size_t special : {pos, pos + 1, pos + m - 1, pos + m}) {
          if (special >= size) continue;
          std::string marked = hay;
          marked[special] = special % 2 ? '\r' : '\x1A';
          ASSERT_EQ(Check(marked, needle), "") << "match at " << pos << ", special at " << special;
        }
      }
  }
  EXPECT_EQ(Check("xx2020201xx", "20201"), "");
  EXPECT_EQ(Check(std::string(40, '2') + "x", "22"), "");
}

// Random haystacks over the bytes that matter, sparse to dense.
TEST(FindEvent, RandomHaystacks) {
  std::mt19937 random(20101);
  const char alphabet[] = {'2', '0', '1', 'H', ',', '\n', '\r', 0x1A, '\x95', '\0'};
  const std::string needles[] = {"2", "20", "201", "2010", "H2010", "\x95\x95\x95" "2010,"};
  for (int round = 0; round < 3000; ++round) {
    const std::size_t size = random() % 300;
    std::string hay(size, 'x');
    const int density = 1 + random() % 40;
    for (auto& c : hay)
      if (static_cast<int>(random() % density) == 0) c = alphabet[random() % sizeof alphabet];
    const std::string& needle = needles[random() % std::size(needles)];
    if (size > needle.size() && random() % 2)
      hay.replace(random() % (size - needle.size()), needle.size(), needle);
    ASSERT_EQ(Check(hay, needle), "") << "round " << round;
  }
}

}  // namespace
}  // namespace horone
