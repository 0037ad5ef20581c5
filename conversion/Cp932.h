// Conversion between UTF-8 and code page 932, on glibc iconv. The window and
// horone-convert both use it, so that a text reaches the lookup as the same
// bytes from either. Each character's bytes are asked of iconv once and kept
// in a table (against iconv over each text: bench/compare_fast_paths.sh,
// BM_Encode, BM_Decode).
#pragma once

#include <iconv.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace horone {

class TCp932 {
 public:
  // How texts are converted: through the tables of characters (cvTable),
  // or by iconv over each whole text (cvIconv, the plain form, for the
  // benchmark and the tests that hold the two alike).
  enum TWay { cvTable, cvIconv };

  // Throws std::runtime_error when iconv has no code page 932.
  explicit TCp932(TWay way = cvTable);
  ~TCp932();
  TCp932(const TCp932&) = delete;
  TCp932& operator=(const TCp932&) = delete;

  // UTF-8 to code page 932. First, before anything else, U+2013 EN DASH
  // becomes the hyphen ‐ (0x815D), 卄 (U+5344) becomes 廿, and U+200B ZERO
  // WIDTH SPACE and U+FEFF (a byte-order mark) are dropped: they are not
  // seen. A character that code page 932 cannot hold
  // becomes its compatibility form (Unicode NFKC, from ICU, so ㋿ becomes
  // 令和) when code page 932 holds all of that (and 曆, an old form it
  // lacks, becomes 暦), otherwise '?'; each byte that does not belong to a
  // UTF-8 character becomes '?'. A character that cannot be stood for, one
  // that needs ICU when ICU cannot be loaded or one iconv would drop (the
  // tag characters U+E0000-E007F), becomes kUnconvertible, so that the text
  // is never found and never empty.
  void Encode(std::string_view utf8, std::string& cp932);
  // Encode without loading ICU: false, the text unknown, when a character
  // would need it and it is not loaded yet.
  bool EncodeUnloaded(std::string_view utf8, std::string& cp932);
  // Whether the last Encode met a character that needed ICU while ICU
  // could not be loaded.
  bool MissedIcu() const { return missedIcu_; }
  // Called once, before ICU is first loaded: loading a damaged library
  // can end the process there.
  void BeforeLoadingIcu(std::function<void()> hook) { beforeIcu_ = std::move(hook); }
  // Code page 932 to UTF-8. Each byte, or lead and trail byte pair, that is
  // not a code page 932 character becomes U+FFFD.
  void Decode(std::string_view cp932, std::string& utf8);

 private:
  // Encode for a text without tag characters, by iconv over it whole.
  void EncodeHeld(std::string_view utf8, std::string& cp932);
  // Encode for a text without tag characters, character by character
  // through encode_.
  void EncodeByTable(std::string_view utf8, std::string& cp932);
  // The same for a text of ASCII and characters of two or three UTF-8
  // bytes that code page 932 holds, in one pass; false, `cp932` left
  // unknown, for any other text.
  bool EncodeHeldByTable(std::string_view utf8, std::string& cp932);
  // Decode byte by byte through decode_; false when a character needs
  // iconv over the whole text.
  bool DecodeByTable(std::string_view cp932, std::string& utf8);
  // encode_'s entry for a character of the BMP, asked of iconv at its
  // first use.
  std::uint32_t EncodeEntry(char32_t c);
  std::uint32_t DecodeEntry(unsigned code, std::size_t length);
  // The text with the characters read as others (see Encode) replaced, in
  // `folded` when there are any.
  static std::string_view Fold(std::string_view utf8, std::string& folded);
  // What stands for one character that code page 932 cannot hold: the
  // code page 932 bytes of its NFKC form (in scratch_), '?', or
  // kUnconvertible.
  std::string_view EncodeCompatible(std::string_view utf8Char);

  TWay way_;
  iconv_t encoder_;
  iconv_t decoder_;
  // Per character of the BMP: its code page 932 bytes (see Cp932.cpp).
  std::unique_ptr<std::uint32_t[]> encode_;
  // Per code page 932 byte (0-255) or pair (lead << 8 | trail): its UTF-8.
  std::unique_ptr<std::uint32_t[]> decode_;
  std::string folded_;
  std::string one_;
  bool asciiSame_ = false;  // the converter maps 0x00-0x7F to itself
  std::string scratch_;
  std::string part_;
  bool missedIcu_ = false;
  bool mayLoad_ = true;    // ICU may be loaded
  bool unloaded_ = false;  // a character needed ICU while it might not be loaded
  std::function<void()> beforeIcu_;
};

// What Encode puts for a character that cannot be stood for: no table
// token holds a NUL.
inline constexpr char kUnconvertible = '\0';

// The same, on a converter kept per thread.
std::string EncodeCp932(std::string_view utf8);
std::string DecodeCp932(std::string_view cp932);

}  // namespace horone
