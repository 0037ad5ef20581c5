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

// The code of a well-formed UTF-8 character of two or three bytes.
char32_t CodeOf(const unsigned char* p, std::size_t length) {
  return length == 2 ? (p[0] & 0x1F) << 6 | (p[1] & 0x3F)
                     : (p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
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

TCp932::TCp932(TWay way) : way_(way) {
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
  // The table folds as it encodes; every other way folds first.
  const bool byTable = way_ == cvTable && asciiSame_;
  if (byTable && EncodeHeldByTable(utf8, cp932)) return;
  if (!byTable) utf8 = Fold(utf8, folded_);
  const auto encode = [this, byTable](std::string_view text, std::string& out) {
    if (byTable) return EncodeByTable(text, out);
    EncodeHeld(text, out);
  };
  // iconv drops tag characters without a word: they are cut out here.
  std::size_t tag = FindTag(utf8);
  if (tag == std::string_view::npos) return encode(utf8, cp932);
  cp932.clear();
  for (;; tag = FindTag(utf8)) {
    encode(utf8.substr(0, tag), part_);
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
  if (way_ == cvTable && asciiSame_ && DecodeByTable(cp932, utf8)) return;
  // Every code page 932 character lies in the BMP: at most 3 UTF-8 bytes.
  Convert(decoder_, cp932, utf8, 3, [](const unsigned char* p, std::size_t n, std::size_t& skip) {
    skip = Cp932Length(p, n);
    return kReplacement;
  });
}

namespace {

// encode_ and decode_ entries: 0 until asked; then kKnown, and either
// kNotHeld (iconv cannot convert it), kWhole (convert the text by iconv
// over it whole) or the bytes (up to 3) and their count.
constexpr std::uint32_t kKnown = 1u << 31, kNotHeld = 1u << 30, kWhole = 1u << 29;
constexpr int kCountShift = 24;

std::uint32_t Entry(std::string_view bytes) {
  if (bytes.size() > 3) return kKnown | kWhole;
  std::uint32_t entry = kKnown | std::uint32_t(bytes.size()) << kCountShift;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    entry |= std::uint32_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  return entry;
}

void Append(std::string& out, std::uint32_t entry) {
  const char bytes[3] = {char(entry), char(entry >> 8), char(entry >> 16)};
  out.append(bytes, entry >> kCountShift & 3);
}

// The UTF-8 of a character of the BMP.
std::string Utf8Of(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += char(c);
  } else if (c < 0x800) {
    s += char(0xC0 | c >> 6), s += char(0x80 | (c & 0x3F));
  } else {
    s += char(0xE0 | c >> 12), s += char(0x80 | (c >> 6 & 0x3F)), s += char(0x80 | (c & 0x3F));
  }
  return s;
}

// One call of iconv over the bytes: true, with what it wrote, when it
// converted them all.
bool ConvertOnce(iconv_t cd, std::string_view in, std::string& out) {
  ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char buffer[16];
  char* src = const_cast<char*>(in.data());
  std::size_t left = in.size(), room = sizeof buffer;
  char* dst = buffer;
  const bool done = ::iconv(cd, &src, &left, &dst, &room) != static_cast<std::size_t>(-1) && left == 0;
  out.assign(buffer, dst - buffer);
  return done;
}

// Characters read as others before anything else, alike in the window and
// horone-convert: the en dash as the hyphen code page 932 holds, 卄 as 廿,
// and the invisible zero width space and byte-order mark as nothing.
constexpr std::pair<char32_t, std::string_view> kFolds[] = {
    {0x2013, "‐"}, {0x5344, "廿"}, {0x200B, ""}, {0xFEFF, ""}};

}  // namespace

std::string_view TCp932::Fold(std::string_view utf8, std::string& folded) {
  bool any = false;
  for (const auto& [c, to] : kFolds) any = any || utf8.find(Utf8Of(c)) != std::string_view::npos;
  if (!any) return utf8;
  folded.assign(utf8);
  for (const auto& [c, to] : kFolds) {
    const std::string from = Utf8Of(c);
    for (std::size_t at = folded.find(from); at != std::string::npos; at = folded.find(from, at + to.size()))
      folded.replace(at, from.size(), to);
  }
  return folded;
}

std::uint32_t TCp932::EncodeEntry(char32_t c) {
  if (!encode_) encode_.reset(new std::uint32_t[0x10000]());
  std::uint32_t& entry = encode_[c];
  if (entry == 0) {
    std::string utf8 = Utf8Of(c);
    for (const auto& [from, to] : kFolds)
      if (from == c) utf8 = to;
    std::string bytes;
    if (utf8.empty())
      entry = Entry("");
    else if (ConvertOnce(encoder_, utf8, bytes))
      entry = Entry(bytes);
    else
      entry = kKnown | kNotHeld;
  }
  return entry;
}

void TCp932::EncodeByTable(std::string_view utf8, std::string& cp932) {
  cp932.clear();
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* const end = p + utf8.size();
  while (p < end) {
    if (*p < 0x80) {
      cp932 += char(*p++);
      continue;
    }
    const std::size_t length = Utf8Length(p, end - p);
    const std::string_view character(reinterpret_cast<const char*>(p), length);
    p += length;
    if (length == 1) {
      cp932 += '?';
    } else if (length == 4) {  // no code page 932 character lies past the BMP
      EncodeHeld(character, one_);
      cp932 += one_;
    } else {
      const std::uint32_t entry =
          EncodeEntry(CodeOf(reinterpret_cast<const unsigned char*>(character.data()), length));
      if (entry & kNotHeld)
        cp932 += EncodeCompatible(character);
      else
        Append(cp932, entry);
    }
  }
}

bool TCp932::EncodeHeldByTable(std::string_view utf8, std::string& cp932) {
  // No character code page 932 holds takes more bytes there than in UTF-8.
  cp932.resize(utf8.size());
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* const end = p + utf8.size();
  char* to = cp932.data();
  while (p < end) {
    if (*p < 0x80) {
      *to++ = static_cast<char>(*p++);
      continue;
    }
    const std::size_t length = Utf8Length(p, end - p);
    if (length != 2 && length != 3) return false;
    const char32_t c = CodeOf(p, length);
    const std::uint32_t entry = encode_ && encode_[c] != 0 ? encode_[c] : EncodeEntry(c);
    const std::size_t count = entry >> kCountShift & 3;
    if ((entry & (kNotHeld | kWhole)) || count > length) return false;
    const char bytes[3] = {char(entry), char(entry >> 8), char(entry >> 16)};
    for (std::size_t i = 0; i < count; ++i) *to++ = bytes[i];
    p += length;
  }
  cp932.resize(to - cp932.data());
  return true;
}

std::uint32_t TCp932::DecodeEntry(unsigned code, std::size_t length) {
  if (!decode_) decode_.reset(new std::uint32_t[0x10000 + 0x100]());
  std::uint32_t& entry = decode_[length == 2 ? code : 0x10000 + code];
  if (entry == 0) {
    const char in[2] = {char(length == 2 ? code >> 8 : code), char(code)};
    std::string utf8;
    if (ConvertOnce(decoder_, std::string_view(in + 2 - length, length), utf8))
      entry = Utf8Length(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size()) == utf8.size()
                  ? Entry(utf8) : kKnown | kWhole;
    else
      entry = (utf8.empty() && (errno == EILSEQ || errno == EINVAL)) ? Entry(kReplacement) : kKnown | kWhole;
  }
  return entry;
}

bool TCp932::DecodeByTable(std::string_view cp932, std::string& utf8) {
  utf8.clear();
  const auto* p = reinterpret_cast<const unsigned char*>(cp932.data());
  const auto* const end = p + cp932.size();
  while (p < end) {
    if (*p < 0x80) {
      utf8 += char(*p++);
      continue;
    }
    const std::size_t length = Cp932Length(p, end - p);
    const std::uint32_t entry = DecodeEntry(length == 2 ? unsigned(p[0]) << 8 | p[1] : p[0], length);
    if (entry & kWhole) return false;
    Append(utf8, entry);
    p += length;
  }
  return true;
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
