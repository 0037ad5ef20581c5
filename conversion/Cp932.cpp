#include "Cp932.h"
#include "Characters.h"

#include <dlfcn.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <utility>
#include <sys/mman.h>

#include <cerrno>
#include <new>
#include <stdexcept>

namespace horone {

namespace {

// More than a converter module maps.
constexpr std::size_t kProbeBytes = std::size_t{1} << 20;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool InRange(unsigned char c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; }

// Bytes of the UTF-8 character at p: its whole length when it is well
// formed, otherwise 1.
std::size_t Utf8Length(const unsigned char* p, std::size_t n) {
  std::size_t length;
  unsigned lo = 0x80, hi = 0xBF;  // second byte
  if (p[0] < 0x80) return 1;
  if (InRange(p[0], 0xC2, 0xDF)) {
    length = 2;
  } else if (InRange(p[0], 0xE0, 0xEF)) {
    length = 3;
    if (p[0] == 0xE0) lo = 0xA0;
    if (p[0] == 0xED) hi = 0x9F;
  } else if (InRange(p[0], 0xF0, 0xF4)) {
    length = 4;
    if (p[0] == 0xF0) lo = 0x90;
    if (p[0] == 0xF4) hi = 0x8F;
  } else {
    return 1;
  }
  if (n < length || !InRange(p[1], lo, hi)) return 1;
  for (std::size_t i = 2; i < length; ++i)
    if (!InRange(p[i], 0x80, 0xBF)) return 1;
  return length;
}

// Bytes of the code page 932 character at p when its structure is that of
// a double-byte character (lead byte and trail byte), otherwise 1.
std::size_t Cp932Length(const unsigned char* p, std::size_t n) {
  const bool lead = IsLeadByte(p[0]);
  const bool trail = n >= 2 && IsTrailByte(p[1]);
  return lead && trail ? 2 : 1;
}

// Runs cd over `in`; at each place it cannot convert, appends what
// `replace` returns for it and skips the bytes `replace` says.
template <class Replace>
void Convert(iconv_t cd, std::string_view in, std::string& out, std::size_t perByte,
             Replace replace) {
  ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
  out.resize(in.size() * perByte + 8);
  char* src = const_cast<char*>(in.data());
  std::size_t left = in.size();
  char* dst = out.data();
  std::size_t room = out.size();
  const auto grow = [&] {
    const std::size_t used = dst - out.data();
    out.resize(out.size() * 2);
    dst = out.data() + used;
    room = out.size() - used;
  };
  while (left > 0) {
    if (::iconv(cd, &src, &left, &dst, &room) != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      grow();
      continue;
    }
    // EILSEQ, or EINVAL for a character cut off at the end.
    std::size_t skip = 1;
    const std::string_view mark = replace(reinterpret_cast<const unsigned char*>(src), left, skip);
    while (room < mark.size()) grow();
    dst = std::copy(mark.begin(), mark.end(), dst);
    room -= mark.size();
    src += skip;
    left -= skip;
  }
  out.resize(dst - out.data());
}

#define HORONE_STRINGIFY2(x) #x
#define HORONE_STRINGIFY(x) HORONE_STRINGIFY2(x)

// ICU's NFKC normaliser, loaded at the first character that code page 932
// cannot hold: linking ICU would load it, and the shared libstdc++, at
// every start of horone-convert. Without ICU nothing is normalised.
class TIcuNfkc {
 public:
  static const TIcuNfkc& Get() {
    asked_ = true;
    static const TIcuNfkc icu;
    return icu;
  }
  // Whether Get has been called: ICU is loaded, or known missing.
  static bool Asked() { return asked_; }
  bool Loaded() const { return nfkc_ != nullptr; }

  // The NFKC form of `utf8`; false when ICU is missing or fails.
  bool Normalize(std::string_view utf8, std::string& nfkc) const {
    if (nfkc_ == nullptr) return false;
    UChar in[8], out[64];  // one character; NFKC expands one to 18 at most
    int32_t inLength = 0, outLength = 0, nfkcLength = 0;
    UErrorCode status = U_ZERO_ERROR;
    fromUtf8_(in, 8, &inLength, utf8.data(), int32_t(utf8.size()), &status);
    outLength = normalize_(nfkc_, in, inLength, out, 64, &status);
    char bytes[4 * 64];
    toUtf8_(bytes, sizeof bytes, &nfkcLength, out, outLength, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return false;
    nfkc.assign(bytes, std::size_t(nfkcLength));
    return true;
  }

 private:
  TIcuNfkc() {
    void* lib = ::dlopen("libicuuc.so." U_ICU_VERSION_SHORT, RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return;
    const auto symbol = [lib](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(lib, name));
      return function != nullptr;
    };
    decltype(&unorm2_getNFKCInstance) instance = nullptr;
    UErrorCode status = U_ZERO_ERROR;
    if (!symbol(fromUtf8_, HORONE_STRINGIFY(u_strFromUTF8)) ||
        !symbol(toUtf8_, HORONE_STRINGIFY(u_strToUTF8)) ||
        !symbol(normalize_, HORONE_STRINGIFY(unorm2_normalize)) ||
        !symbol(instance, HORONE_STRINGIFY(unorm2_getNFKCInstance)) ||
        (nfkc_ = instance(&status), U_FAILURE(status))) {
      nfkc_ = nullptr;
      ::dlclose(lib);
    }
  }

  decltype(&u_strFromUTF8) fromUtf8_ = nullptr;
  decltype(&u_strToUTF8) toUtf8_ = nullptr;
  decltype(&unorm2_normalize) normalize_ = nullptr;
  const UNormalizer2* nfkc_ = nullptr;
  static inline std::atomic<bool> asked_ = false;
};

// Where the next tag character (U+E0000-E007F: F3 A0 80-81 80-BF) starts,
// or npos.
std::size_t FindTag(std::string_view utf8) {
  for (std::size_t at = utf8.find("\xF3\xA0"); at != std::string_view::npos;
       at = utf8.find("\xF3\xA0", at + 1)) {
    if (at + 4 <= utf8.size() && InRange(utf8[at + 2], 0x80, 0x81) &&
        InRange(utf8[at + 3], 0x80, 0xBF))
      return at;
  }
  return std::string_view::npos;
}

}  // namespace

TCp932::TCp932() {
  encoder_ = ::iconv_open("CP932", "UTF-8");
  decoder_ = ::iconv_open("UTF-8", "CP932");
  if (encoder_ == reinterpret_cast<iconv_t>(-1) || decoder_ == reinterpret_cast<iconv_t>(-1)) {
    // A converter module that could not be mapped for want of memory
    // fails as if it were missing.
    bool memory = errno == ENOMEM;
    if (void* probe = ::mmap(nullptr, kProbeBytes, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        probe == MAP_FAILED)
      memory = true;
    else
      ::munmap(probe, kProbeBytes);
    if (encoder_ != reinterpret_cast<iconv_t>(-1)) ::iconv_close(encoder_);
    if (decoder_ != reinterpret_cast<iconv_t>(-1)) ::iconv_close(decoder_);
    if (memory) throw std::bad_alloc();
    throw std::runtime_error("iconv cannot convert code page 932");
  }
  // ASCII texts (most inputs) skip the converter when it leaves them as
  // they are.
  std::string ascii, encoded, decoded;
  for (int c = 0; c < 0x80; ++c) ascii += static_cast<char>(c);
  Encode(ascii, encoded);
  Decode(ascii, decoded);
  asciiSame_ = encoded == ascii && decoded == ascii;
}

TCp932::~TCp932() {
  ::iconv_close(encoder_);
  ::iconv_close(decoder_);
}

void TCp932::Encode(std::string_view utf8, std::string& cp932) {
  missedIcu_ = false;
  if (asciiSame_ && IsAscii(utf8)) {
    cp932.assign(utf8);
    return;
  }
  // iconv drops tag characters without a word: they are cut out here.
  std::size_t tag = FindTag(utf8);
  if (tag == std::string_view::npos) return EncodeHeld(utf8, cp932);
  cp932.clear();
  for (;; tag = FindTag(utf8)) {
    EncodeHeld(utf8.substr(0, tag), part_);
    cp932 += part_;
    if (tag == std::string_view::npos) return;
    cp932 += kUnconvertible;
    utf8.remove_prefix(tag + 4);
  }
}

bool TCp932::EncodeUnloaded(std::string_view utf8, std::string& cp932) {
  mayLoad_ = false;
  unloaded_ = false;
  Encode(utf8, cp932);
  mayLoad_ = true;
  return !unloaded_;
}

void TCp932::EncodeHeld(std::string_view utf8, std::string& cp932) {
  // A code page 932 character takes at most 2 bytes, a UTF-8 one at least 1.
  Convert(encoder_, utf8, cp932, 2, [this](const unsigned char* p, std::size_t n, std::size_t& skip) {
    skip = Utf8Length(p, n);
    return skip > 1 ? EncodeCompatible({reinterpret_cast<const char*>(p), skip}) : std::string_view("?");
  });
}

// Old forms of era names' characters that code page 932 lacks, read as
// their new forms (曆應 as 暦應), as a compatibility character is read as
// its NFKC form.
constexpr std::pair<std::string_view, std::string_view> kOldForms[] = {{"曆", "暦"}};

std::string_view TCp932::EncodeCompatible(std::string_view utf8Char) {
  std::string nfkc;
  const auto old = std::find_if(std::begin(kOldForms), std::end(kOldForms),
                                [utf8Char](const auto& form) { return form.first == utf8Char; });
  if (old != std::end(kOldForms)) {
    nfkc = old->second;
  } else {
    if (!TIcuNfkc::Asked()) {
      if (!mayLoad_) {
        unloaded_ = true;
        return "?";
      }
      if (beforeIcu_) beforeIcu_();
    }
    const TIcuNfkc& icu = TIcuNfkc::Get();
    if (!icu.Loaded()) {
      missedIcu_ = true;
      return std::string_view(&kUnconvertible, 1);
    }
    if (!icu.Normalize(utf8Char, nfkc) || nfkc == utf8Char) return "?";
  }
  bool held = true;
  Convert(encoder_, nfkc, scratch_, 2, [&held](const unsigned char*, std::size_t n, std::size_t& skip) {
    held = false;
    skip = n;
    return std::string_view();
  });
  return held ? std::string_view(scratch_) : std::string_view("?");
}

void TCp932::Decode(std::string_view cp932, std::string& utf8) {
  if (asciiSame_ && IsAscii(cp932)) {
    utf8.assign(cp932);
    return;
  }
  // Every code page 932 character lies in the BMP: at most 3 UTF-8 bytes.
  Convert(decoder_, cp932, utf8, 3, [](const unsigned char* p, std::size_t n, std::size_t& skip) {
    skip = Cp932Length(p, n);
    return kReplacement;
  });
}

namespace {
TCp932& ThreadConverter() {
  thread_local TCp932 converter;
  return converter;
}
}  // namespace

std::string EncodeCp932(std::string_view utf8) {
  std::string out;
  ThreadConverter().Encode(utf8, out);
  return out;
}

std::string DecodeCp932(std::string_view cp932) {
  std::string out;
  ThreadConverter().Decode(cp932, out);
  return out;
}

}  // namespace horone
