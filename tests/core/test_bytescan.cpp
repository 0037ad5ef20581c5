#include "ByteScan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace horone {
namespace {

// Every vector unit the machine has must agree with the byte-by-byte scan,
// including hits in the tails and right at the vector edges.
TEST(FindEvent, VectorUnitsAgreeWithScalar) {
  std::mt19937 random(20101);
  const char alphabet[] = {'2', '0', '1', 'H', ',', '\n', '\r', 0x1A, '\x95', '\0'};
  const std::string needles[] = {"2", "20", "201", "2010", "H2010", "\x95\x95\x95" "2010,"};
  for (int round = 0; round < 3000; ++round) {
    const std::size_t size = random() % 300;
    std::string hay(size, 'x');
    const int density = 1 + random() % 40;  // sparse to dense hits
    for (auto& c : hay)
      if (static_cast<int>(random() % density) == 0) c = alphabet[random() % sizeof alphabet];
    const std::string& needle = needles[random() % std::size(needles)];
    if (size > needle.size() && random() % 2) hay.replace(random() % (size - needle.size()), needle.size(), needle);

    TEvent want;
    const std::size_t wantAt = FindEventUsing(vuScalar, hay.data(), hay.size(), needle, want);
    for (TVectorUnit unit : {vuSse2, vuAvx2, vuAvx512}) {
      if (!Supports(unit)) continue;
      TEvent got;
      const std::size_t gotAt = FindEventUsing(unit, hay.data(), hay.size(), needle, got);
      ASSERT_EQ(gotAt, wantAt) << "unit " << unit << " round " << round;
      ASSERT_EQ(got, want) << "unit " << unit << " round " << round;
    }
  }
}

TEST(FindEitherByte, FindsFirstOfTwo) {
  std::string hay(200, 'a');
  EXPECT_EQ(FindEitherByte(hay.data(), hay.size(), '\r', 0x1A), hay.size());
  hay[150] = 0x1A;
  hay[170] = '\r';
  EXPECT_EQ(FindEitherByte(hay.data(), hay.size(), '\r', 0x1A), 150u);
  hay[3] = '\r';
  EXPECT_EQ(FindEitherByte(hay.data(), hay.size(), '\r', 0x1A), 3u);
}

}  // namespace
}  // namespace horone
