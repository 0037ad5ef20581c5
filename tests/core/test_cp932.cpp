// The code page 932 converter shared by the window and horone-convert.
#include "Cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace horone {
namespace {

struct EncodeCase {
  const char* name;
  std::string utf8;
  std::string cp932;
};

TEST(Cp932, EncodeReplacesWhatItCannotHoldWithQuestionMark) {
  const EncodeCase cases[] = {
      {"ASCII", "2010", "2010"},
      {"empty", "", ""},
      {"NUL kept", std::string("20\0" "10", 5), std::string("20\0" "10", 5)},
      {"era", "平成22", "\x95\xBD\x90\xAC" "22"},
      {"full width", "２０１０", "\x82\x51\x82\x4F\x82\x50\x82\x4F"},
      {"half-width katakana", "ｱ", "\xB1"},
      {"emoji", "😀", "?"},
      {"year and emoji", "2010😀", "2010?"},
      {"two emoji", "😀😀", "??"},
      {"not in CP932 (U+00E9)", "é", "?"},
      {"invalid bytes each", "\xFF\xFE", "??"},
      {"cut-off character at the end", "平\xE6\x88", "\x95\xBD??"},
      {"encoded surrogate is not UTF-8", "\xED\xA0\x80", "???"},
      {"U+FFFD", "\xEF\xBF\xBD", "?"},
      // Not held, but its compatibility form (NFKC) is: looked up as that.
      {"squared Reiwa", "㋿7", "\x97\xDF\x98\x61" "7"},
      {"squared Reiwa between others", "😀㋿元年😀", "?\x97\xDF\x98\x61\x8C\xB3\x94\x4E?"},
      {"ligature fi", "\xEF\xAC\x81", "fi"},
      {"held as it is, not normalised", "㍻", "\x87\x7E"},
      {"NFKC form not wholly held", "\xC7\x86", "?"},  // U+01C6 -> d + U+017E
      // Tag characters, which iconv drops: never found, never empty.
      {"year and tag", "2010\xF3\xA0\x80\x81", std::string("2010\0", 5)},
      {"tags alone", "\xF3\xA0\x80\x81\xF3\xA0\x81\xBF", std::string("\0\0", 2)},
      {"tag inside", "平\xF3\xA0\x80\xA0成", std::string("\x95\xBD\0\x90\xAC", 5)},
      {"past the tags (U+E0080)", "\xF3\xA0\x82\x80", "?"},
      // An old form of an era name's character that it lacks: its new form.
      {"old form 曆 as 暦", "曆應2", "\x97\xEF\x9C\xE4" "2"},
      // Read as others before anything else.
      {"en dash as the hyphen", "2010–04–01", "2010\x81\x5D" "04\x81\x5D" "01"},
      {"卄 as 廿", "卄", "\x93\xF9"},
      {"zero width space dropped", "平成\u200B22", "\x95\xBD\x90\xAC" "22"},
      {"byte-order mark dropped anywhere", "H\uFEFF22\uFEFF", "H22"},
      {"only invisible characters", "\u200B\uFEFF", ""},
  };
  TCp932 converter, plain(TCp932::cvIconv);
  for (const EncodeCase& c : cases) {
    std::string out = "stale";
    converter.Encode(c.utf8, out);
    EXPECT_EQ(out, c.cp932) << c.name;
    EXPECT_EQ(EncodeCp932(c.utf8), c.cp932) << c.name;
    plain.Encode(c.utf8, out);
    EXPECT_EQ(out, c.cp932) << c.name << " (iconv over the text)";
  }
}

TEST(Cp932, ReadsTheFoldedCharactersWithoutIcu) {
  TCp932 converter;
  std::string out;
  EXPECT_TRUE(converter.EncodeUnloaded("2010–\u200B卄\uFEFF", out));
  EXPECT_EQ(out, "2010\x81\x5D\x93\xF9");
}

// The tables of characters answer as iconv over the whole text, for every
// character of the BMP, every byte and every pair of bytes.
TEST(Cp932, TablesAnswerAsIconvOverTheText) {
  TCp932 table, plain(TCp932::cvIconv);
  std::string a, b;
  for (char32_t c = 1; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string utf8;
    if (c < 0x80) {
      utf8 += char(c);
    } else if (c < 0x800) {
      utf8 += char(0xC0 | c >> 6), utf8 += char(0x80 | (c & 0x3F));
    } else {
      utf8 += char(0xE0 | c >> 12), utf8 += char(0x80 | (c >> 6 & 0x3F)), utf8 += char(0x80 | (c & 0x3F));
    }
    utf8 = "1" + utf8 + "2";
    // Twice: as the character's entry is made, and as it is kept.
    for (int pass = 0; pass < 2; ++pass) {
      table.Encode(utf8, a);
      plain.Encode(utf8, b);
      ASSERT_EQ(a, b) << "U+" << std::hex << unsigned(c) << " pass " << pass;
    }
  }
  // Held characters around what the one pass does not take: bytes of no
  // character, a character cut off, one past the BMP, a tag character.
  for (const std::string text : {"平\xFF成22", "平成\xE5\xB9", "\xE5\xB9平成", "𠀋平成", "平成\U000E0041元",
                                 "令和\xC0\x80元", "㋿元年"}) {
    table.Encode(text, a);
    plain.Encode(text, b);
    ASSERT_EQ(a, b) << text;
  }
  for (int lead = 0; lead < 0x100; ++lead) {
    for (int trail = -1; trail < 0x100; ++trail) {
      std::string bytes(1, char(lead));
      if (trail >= 0) bytes += char(trail);
      for (const std::string& text : {bytes, bytes + "A", "\x95\xBD" + bytes}) {
        table.Decode(text, a);
        plain.Decode(text, b);
        ASSERT_EQ(a, b) << std::hex << lead << " " << trail;
      }
    }
  }
}

TEST(Cp932, DecodeReplacesInvalidBytesWithFffd) {
  const EncodeCase cases[] = {
      {"ASCII", "2010", "2010"},
      {"era", "平成22", "\x95\xBD\x90\xAC" "22"},
      {"lone lead byte at the end", "平成\xEF\xBF\xBD", "\x95\xBD\x90\xAC\x82"},
      {"lead byte then ASCII", "\xEF\xBF\xBD" "22", "\x82" "22"},
      {"unassigned pair is one character", "\xEF\xBF\xBD" "2", "\x85\x40" "2"},
  };
  TCp932 converter;
  for (const EncodeCase& c : cases) {
    std::string out = "stale";
    converter.Decode(c.cp932, out);
    EXPECT_EQ(out, c.utf8) << c.name;
    EXPECT_EQ(DecodeCp932(c.cp932), c.utf8) << c.name;
  }
  // No byte decodes to a raw control byte it did not stand for, and every
  // byte of 0x80 and above comes out as some character or U+FFFD.
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string out = DecodeCp932(std::string(1, static_cast<char>(b)));
    ASSERT_FALSE(out.empty()) << b;
    EXPECT_GE(static_cast<unsigned char>(out[0]), 0x80) << b;
  }
}

}  // namespace
}  // namespace horone
