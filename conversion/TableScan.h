// The one reading of a conversion table: text mode, pieces, tokens. The
// window's lookup, horone-convert's scan and its index all go through it.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

#include "ByteScan.h"
#include "Result.h"
#include "TableFile.h"

namespace horone {

// The table's bytes, in order, in blocks of any size.
class TByteSource {
 public:
  virtual ~TByteSource() = default;
  // Copies up to n (> 0) bytes to p and returns how many; 0 when the data
  // has ended or cannot be read. Not called again after returning 0.
  virtual std::size_t Read(char* p, std::size_t n) = 0;
  // The errno of a read that failed, 0 when the data just ended.
  virtual int Error() const { return 0; }
  // Whether a Read now would return without waiting for more data to come.
  virtual bool Ready() const { return true; }
};

// The one reading of a descriptor: read() again after EINTR, a
// non-blocking descriptor that has nothing yet waited for, a read error
// ending the data.
class TFileSource final : public TByteSource {
 public:
  explicit TFileSource(int fd) : fd_(fd) {}
  // A table read no further than the size it had when opened. One that
  // ends sooner, or whose size or modification time differs when its data
  // ends, has changed while it was read: Error() is kChangedWhileRead.
  explicit TFileSource(const TTableFile& file);
  std::size_t Read(char* p, std::size_t n) override;
  int Error() const override { return error_; }
  // A regular file is always ready; a pipe or terminal when it holds data
  // (or has ended).
  bool Ready() const override;

 private:
  int fd_;
  const struct stat* opened_ = nullptr;
  std::size_t left_ = 0;  // bytes up to the size at opening
  int error_ = 0;
};

// The Error() of a table that changed while it was read (no errno is
// negative).
constexpr int kChangedWhileRead = -1;

// What a read error was, for a message: "it changed while it was read" for
// kChangedWhileRead, the system's text for an errno.
const char* ReadErrorText(int error);

// Table bytes held in memory.
class TMemorySource final : public TByteSource {
 public:
  explicit TMemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::size_t Read(char* p, std::size_t n) override;

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// The table as text-mode pieces: every CR dropped, the data ended at the
// first 0x1A, lines cut into pieces of at most 20479 bytes (a line's LF is
// the last byte of its last piece), each piece's visible part ending at its
// first NUL.
class TTableText {
 public:
  // Reads the source; sizeHint (the file size, 0 when unknown) sizes the
  // read block.
  TTableText(TByteSource& source, std::size_t sizeHint);
  // Walks bytes in memory that TextMode has made, without copying them.
  explicit TTableText(std::string_view text);

  // Applies text mode to p[0, n) in place; returns the length kept, and
  // in *ctrlZ whether a 0x1A ended the data there.
  static std::size_t TextMode(char* p, std::size_t n, bool* ctrlZ = nullptr);

  // The visible part of the next piece, valid until the next call; false at
  // the end of the data. With a needle (non-empty, no CR or 0x1A), pieces
  // where its bytes do not occur are skipped: no token of theirs equals it;
  // text mode is then applied only from the first CR or 0x1A of a block on,
  // found in the needle's pass, and to the pieces handed out.
  bool NextPiece(std::string_view& piece, const TNeedleSearch* needle = nullptr);
  // For a needle search: a sample of the table's first bytes (text mode not
  // yet applied).
  std::string_view Sample();
  // The next run of whole pieces held, in file order, valid until the next
  // call; false at the end of the data. Not mixed with NextPiece.
  bool NextPieces(std::string_view& pieces);

  // A run's pieces as NextPieces gives them, searched first for one needle
  // as NextPiece searches: NextRun moves to the next run (false at the end
  // of the data); FindInRun gives the run's next piece where the needle
  // occurs, false once the run is searched to its end; then Run() is the
  // whole run, text mode applied, valid until NextRun.
  bool NextRun();
  bool FindInRun(std::string_view& piece, const TNeedleSearch& needle);
  std::string_view Run() const { return {buf_ + runStart_, end_ - runStart_}; }

 private:
  void Refill();
  // Applies text mode to buf_[from, len_), where buf_[raw_, from) holds no
  // CR or 0x1A.
  void Settle(std::size_t from);

  TByteSource* source_ = nullptr;
  std::size_t capacity_ = 0;
  std::unique_ptr<char[]> buffer_;
  char* buf_;
  std::size_t len_ = 0;    // bytes held
  std::size_t raw_ = 0;    // bytes held from here on await text mode
  std::size_t end_ = 0;    // end of the last whole piece held (while bytes
                           // await text mode, as if they held no CR or 0x1A)
  std::size_t runStart_ = 0;
  std::size_t pos_ = 0;    // start of the next piece
  std::size_t step_ = 0;   // bytes the next refill reads at most
  bool ended_ = false;     // nothing more to read
};

// Calls fn(token, value) for each token of a piece, left to right, value
// being the token after it (empty when there is none: no token is empty);
// stops and returns true when fn does.
template <class Fn>
bool ForEachToken(std::string_view piece, Fn fn) {
  const char* p = piece.data();
  const char* const end = p + piece.size();
  auto next = [end](const char* from, std::string_view& token) {
    while (from < end && *from == ',') ++from;
    if (from == end) return false;
    const void* comma = std::memchr(from, ',', end - from);
    token = std::string_view(from, (comma ? static_cast<const char*>(comma) : end) - from);
    return true;
  };
  std::string_view token, value;
  for (bool more = next(p, token); more; token = value) {
    more = next(token.data() + token.size(), value);
    if (fn(token, more ? value : std::string_view())) return true;
  }
  return false;
}

// The value's bytes through the end of its first run of ASCII digits.
// False (result untouched) when the value has no ASCII digit or the kept
// part would exceed 19 bytes.
bool CutAfterDigits(std::string_view value, TResultText& result);

// The result text an equal token yields with the value after it (empty
// when there is none); false when it yields none.
bool ResultOf(std::string_view value, TResultText& result);

// False when no token can equal the year text: it is empty, over 19 bytes,
// or holds a comma, NUL, CR or 0x1A.
bool CanEqualToken(std::string_view yearText);

// Scans the text for the year text: the first equal token in file order
// decides. The year text must be one that CanEqualToken accepts.
TLookupStatus ScanText(TTableText& text, std::string_view yearText, TResultText& result);

// One year text of a scan for several, and its answer once decided.
struct TScanKey {
  std::string_view yearText;  // one CanEqualToken accepts
  bool decided = false;
  TLookupStatus status = lsNotFound;
  TResultText result;
};

// Scans the text once for keys[0] and the other keys: keys[0] is decided as
// ScanText decides it, and the scan ends there; each other key is decided,
// as ScanText would decide it, where its first equal token lies in a block
// read before the one that decided keys[0] (or where the data ends), and
// left undecided otherwise. The other keys are asked for once, when the
// first block does not decide keys[0]: `others` writes up to `room` of
// them from keys + 1 on and returns how many. Returns the keys scanned for.
std::size_t ScanTextFor(TTableText& text, TScanKey* keys, std::size_t room,
                        const std::function<std::size_t(TScanKey*, std::size_t)>& others);

// Scans the bytes for the year text in one pass: the first equal token in
// file order decides. A year text no token can equal is never found, and
// then nothing is read.
TLookupStatus ScanTable(TByteSource& source, std::size_t sizeHint, std::string_view yearText,
                        TResultText& result);

}  // namespace horone
