// Conversion between UTF-8 and code page 932, on glibc iconv. The window and
// horone-convert both use it, so that a text reaches the lookup as the same
// bytes from either.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace horone {

class TCp932 {
 public:
  // Throws std::runtime_error when iconv has no code page 932.
  TCp932();
  ~TCp932();
  TCp932(const TCp932&) = delete;
  TCp932& operator=(const TCp932&) = delete;

  // UTF-8 to code page 932. A character that code page 932 cannot hold
  // becomes its compatibility form (Unicode NFKC, so ㋿ becomes 令和) when
  // code page 932 holds all of that (and 曆, an old form it lacks, becomes
  // 暦), otherwise '?'; each byte that does not
  // belong to a UTF-8 character becomes '?'.
  void Encode(std::string_view utf8, std::string& cp932);
  // Code page 932 to UTF-8. Each byte, or lead and trail byte pair, that is
  // not a code page 932 character becomes U+FFFD.
  void Decode(std::string_view cp932, std::string& utf8);

 private:
  // Code page 932 bytes of the NFKC form of one character into scratch_;
  // false when it has none or code page 932 cannot hold all of it.
  bool EncodeCompatible(std::string_view utf8Char);

  iconv_t encoder_;
  iconv_t decoder_;
  bool asciiSame_ = false;  // the converter maps 0x00-0x7F to itself
  std::string scratch_;
};

// The same, on a converter kept per thread.
std::string EncodeCp932(std::string_view utf8);
std::string DecodeCp932(std::string_view cp932);

}  // namespace horone
