// The needle search against std::string::find, whichever needle byte it
// learns to look for.
#include "ByteScan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace horone {
namespace {

TEST(NeedleSearch, FindsFirstOccurrenceWhateverByteItSeeks) {
  std::mt19937 random(16);
  const std::string alphabet = "2010,H\x95\xBD\n";
  for (int round = 0; round < 4000; ++round) {
    std::string hay(random() % 200, ' ');
    for (char& c : hay) c = alphabet[random() % alphabet.size()];
    std::string needle(1 + random() % 6, ' ');
    for (char& c : needle) c = alphabet[random() % alphabet.size()];
    TNeedleSearch search(needle);
    // Samples that make each needle byte the rarest in turn.
    std::string sample;
    for (const char c : alphabet)
      if (c != needle[random() % needle.size()]) sample.append(4, c);
    search.Learn(sample);
    const std::size_t want = std::min(hay.find(needle), hay.size());
    for (std::size_t from : {std::size_t{0}, hay.size() / 2}) {
      const std::size_t got = search.Find(hay.data() + from, hay.size() - from);
      const std::size_t expect = std::min(hay.find(needle, from), hay.size()) - from;
      ASSERT_EQ(got, expect) << "needle " << needle << " in " << hay << " from " << from;
    }
    ASSERT_EQ(search.Find(hay.data(), hay.size()), want);
  }
}

}  // namespace
}  // namespace horone
