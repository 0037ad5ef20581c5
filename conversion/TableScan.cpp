#include "TableScan.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace horone {

namespace {

constexpr char kCtrlZ = 0x1A;

// Read-ahead block; the buffer also keeps the unfinished piece before it.
// Small enough to come from the heap again each lookup, not from fresh
// pages (each page fault cost more than scanning its bytes); large enough
// that a whole table costs few read() calls. The first read fills
// kFirstBytes and a piece, each later read asks for twice the one before:
// a year found near the start reads no more than with small blocks
// throughout (bench/compare_convert.sh: 64 KiB blocks against these).
constexpr std::size_t kBlockBytes = std::size_t{1} << 18;
constexpr std::size_t kFirstBytes = std::size_t{1} << 16;
constexpr std::size_t kSampleBytes = std::size_t{1} << 16;

// Removes every CR of p[0, n) in place; returns the new length.
std::size_t DropCarriageReturns(char* p, std::size_t n) {
  char* w = static_cast<char*>(std::memchr(p, '\r', n));
  if (w == nullptr) return n;
  const char* r = w;
  const char* end = p + n;
  while (r < end) {
    const char* cr = static_cast<const char*>(std::memchr(r, '\r', end - r));
    const char* stop = cr ? cr : end;
    std::memmove(w, r, stop - r);
    w += stop - r;
    r = cr ? cr + 1 : end;
  }
  return w - p;
}

// Start of the piece holding buf[at], where buf[from] (from <= at) starts
// a piece: a line's start, or every 20479th byte after it.
std::size_t PieceStart(const char* buf, std::size_t from, std::size_t at) {
  const void* lf = ::memrchr(buf + from, '\n', at - from);
  const std::size_t lineStart = lf ? static_cast<const char*>(lf) - buf + 1 : from;
  return lineStart + (at - lineStart) / kMaxPieceBytes * kMaxPieceBytes;
}

// End of the piece that starts at buf[start], the data's whole pieces
// ending at `end`: after its LF, or kMaxPieceBytes on.
std::size_t PieceEnd(const char* buf, std::size_t start, std::size_t end) {
  const std::size_t limit = std::min(start + kMaxPieceBytes, end);
  const void* lf = std::memchr(buf + start, '\n', limit - start);
  return lf ? static_cast<const char*>(lf) - buf + 1 : limit;
}

// What of a piece its tokens are read from: the bytes before a NUL.
std::string_view Visible(std::string_view piece) {
  const void* nul = std::memchr(piece.data(), '\0', piece.size());
  return nul ? piece.substr(0, static_cast<const char*>(nul) - piece.data()) : piece;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

const char* ReadErrorText(int error) {
  return error == kChangedWhileRead ? "it changed while it was read" : std::strerror(error);
}

TFileSource::TFileSource(const TTableFile& file)
    : fd_(file.fd()), opened_(&file.Opened()), left_(file.Size()) {}

std::size_t TFileSource::Read(char* p, std::size_t n) {
  if (opened_ != nullptr) {
    if (left_ == 0) {
      // Bytes past the size at opening, or a new size or time, tell of a
      // change; a read that fails there is a read error.
      char past;
      ssize_t got;
      while ((got = ::read(fd_, &past, 1)) < 0 && errno == EINTR) {
      }
      struct stat now;
      if (got < 0)
        error_ = errno;
      else if (got > 0 || ::fstat(fd_, &now) != 0 || now.st_size != opened_->st_size ||
               now.st_mtim.tv_sec != opened_->st_mtim.tv_sec ||
               now.st_mtim.tv_nsec != opened_->st_mtim.tv_nsec)
        error_ = kChangedWhileRead;
      return 0;
    }
    n = std::min(n, left_);
  }
  for (;;) {
    const ssize_t got = ::read(fd_, p, n);
    if (got > 0) {
      left_ -= opened_ != nullptr ? static_cast<std::size_t>(got) : 0;
      return static_cast<std::size_t>(got);
    }
    if (got == 0) {
      if (opened_ != nullptr) error_ = kChangedWhileRead;  // it shrank
      return 0;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd wait = {fd_, POLLIN, 0};  // a non-blocking input handed down to us
      ::poll(&wait, 1, -1);
    } else if (errno != EINTR) {
      error_ = errno;
      return 0;
    }
  }
}

bool TFileSource::Ready() const {
  pollfd ready = {fd_, POLLIN, 0};
  return ::poll(&ready, 1, 0) != 0;
}

std::size_t TMemorySource::Read(char* p, std::size_t n) {
  const std::size_t count = std::min(n, bytes_.size() - at_);
  if (count > 0) std::memcpy(p, bytes_.data() + at_, count);
  at_ += count;
  return count;
}

TTableText::TTableText(TByteSource& source, std::size_t sizeHint)
    : source_(&source),
      capacity_(std::clamp<std::size_t>(sizeHint, 4096, kBlockBytes) + kMaxPieceBytes),
      buffer_(new char[capacity_]),
      buf_(buffer_.get()),
      step_(kFirstBytes + kMaxPieceBytes) {}

TTableText::TTableText(std::string_view text)
    : buf_(const_cast<char*>(text.data())),
      len_(text.size()),
      raw_(text.size()),
      end_(text.size()),
      ended_(true) {}

std::size_t TTableText::TextMode(char* p, std::size_t n, bool* ctrlZ) {
  const void* z = std::memchr(p, kCtrlZ, n);
  if (z) n = static_cast<const char*>(z) - p;
  if (ctrlZ) *ctrlZ = z != nullptr;
  return DropCarriageReturns(p, n);
}

// Keeps the unfinished piece and reads up to a full buffer; text mode waits
// (Settle). The held bytes have all had it: the next read may only follow a
// block whose 0x1A, if any, has been seen.
void TTableText::Refill() {
  char* buf = buf_;
  std::memmove(buf, buf + pos_, len_ - pos_);
  len_ -= pos_;
  pos_ = 0;
  raw_ = len_;
  const std::size_t want = std::min(capacity_, len_ + step_);
  step_ = std::min(2 * step_, capacity_);
  while (!ended_ && len_ < want) {
    const std::size_t got = source_->Read(buf + len_, want - len_);
    ended_ = got == 0;
    len_ += got;
  }
  end_ = ended_ ? len_ : PieceStart(buf, 0, len_);
}

void TTableText::Settle(std::size_t from) {
  bool ctrlZ = false;
  len_ = from + TextMode(buf_ + from, len_ - from, &ctrlZ);
  ended_ = ended_ || ctrlZ;
  end_ = ended_ ? len_ : PieceStart(buf_, 0, len_);  // the last whole piece's end
  raw_ = len_;
}

std::string_view TTableText::Sample() {
  if (len_ == 0 && !ended_) Refill();
  return {buf_ + pos_, std::min(len_ - pos_, kSampleBytes)};
}

bool TTableText::NextPiece(std::string_view& piece, const TNeedleSearch* needle) {
  if (needle != nullptr) {
    for (;;) {
      if (FindInRun(piece, *needle)) return true;
      if (!NextRun()) return false;
    }
  }
  const char* const buf = buf_;
  for (;;) {
    if (raw_ < len_) Settle(raw_);
    if (pos_ == end_) {
      if (ended_) return false;
      Refill();
      continue;
    }
    const std::size_t start = pos_;
    pos_ = PieceEnd(buf, start, end_);
    piece = Visible({buf + start, pos_ - start});
    return true;
  }
}

bool TTableText::NextPieces(std::string_view& pieces) {
  for (;;) {
    if (raw_ < len_) Settle(raw_);
    if (pos_ != end_) break;
    if (ended_) return false;
    Refill();
  }
  pieces = std::string_view(buf_ + pos_, end_ - pos_);
  pos_ = end_;
  return true;
}

bool TTableText::NextRun() {
  while (pos_ == end_) {
    if (raw_ < len_) {
      Settle(raw_);
      continue;
    }
    if (ended_) return false;
    Refill();
  }
  runStart_ = pos_;
  return true;
}

// Searches [pos_, end_) as it stands: where bytes await text mode, the
// search stops at the first CR or 0x1A, text mode is applied from there,
// and the search goes on just before it (an occurrence may now span it).
// A piece is handed out only once its bytes have had text mode.
bool TTableText::FindInRun(std::string_view& piece, const TNeedleSearch& needle) {
  const std::size_t m = needle.size();
  std::size_t from = pos_;  // no occurrence starts in [pos_, from)
  for (;;) {
    const char* const buf = buf_;
    if (from >= end_) {
      if (raw_ == len_) {
        pos_ = end_;
        return false;
      }
      // The bytes after the last whole piece: a 0x1A there ends the data,
      // and its bytes before it make a last piece.
      const std::size_t searched = end_;
      Settle(raw_);
      from = end_ == searched ? end_ : std::max(pos_, searched + 1 - std::min(m, searched + 1));
      continue;
    }
    std::size_t at;
    if (raw_ < end_) {
      std::size_t stop;
      at = from + needle.FindBeforeStop(buf + from, end_ - from, stop);
      if (at == end_) {
        if (from + stop == end_) {
          raw_ = end_;
          from = end_;
        } else {
          Settle(from + stop);
          from = std::max(from, from + stop + 1 - std::min(m, from + stop + 1));
        }
        continue;
      }
    } else {
      at = from + needle.Find(buf + from, end_ - from);
      if (at == end_) {
        from = end_;
        continue;
      }
    }
    const std::size_t start = PieceStart(buf, pos_, at);
    const std::size_t pieceEnd = PieceEnd(buf, start, end_);
    if (raw_ < pieceEnd) {
      // [raw_, at + m) holds no CR or 0x1A: the search saw to it.
      const std::size_t check = std::min(std::max(raw_, at + m), pieceEnd);
      const std::size_t stop = check + FirstStop(buf + check, pieceEnd - check);
      if (stop != pieceEnd) {
        Settle(stop);
        from = at;
        continue;
      }
      raw_ = pieceEnd;
    }
    pos_ = pieceEnd;
    piece = Visible({buf + start, pos_ - start});
    return true;
  }
}

bool CutAfterDigits(std::string_view value, TResultText& result) {
  const auto digit = std::find_if(value.begin(), value.end(), IsDigit);
  if (digit == value.end()) return false;
  const auto runEnd = std::find_if_not(digit, value.end(), IsDigit);
  const std::size_t kept = runEnd - value.begin();
  if (kept > kMaxTextBytes) return false;
  result.Assign(value.substr(0, kept));
  return true;
}

bool ResultOf(std::string_view value, TResultText& result) {
  return !value.empty() && CutAfterDigits(value, result);
}

// A text that does not fit its slot is never found rather than cut into
// another year.
bool CanEqualToken(std::string_view yearText) {
  if (yearText.empty() || yearText.size() > kMaxTextBytes) return false;
  // One pass without a branch a byte (find_first_of searches the four
  // bytes for each byte).
  bool stop = false;
  for (const char c : yearText) stop |= (c == ',') | (c == '\0') | (c == '\r') | (c == '\x1A');
  return !stop;
}

TLookupStatus ScanTable(TByteSource& source, std::size_t sizeHint, std::string_view yearText,
                        TResultText& result) {
  if (!CanEqualToken(yearText)) return lsNotFound;
  TTableText text(source, sizeHint);
  return ScanText(text, yearText, result);
}

TLookupStatus ScanText(TTableText& text, std::string_view yearText, TResultText& result) {
  TNeedleSearch needle(yearText);
  needle.Learn(text.Sample());
  std::string_view piece;
  while (text.NextPiece(piece, &needle)) {
    bool found = false;
    if (ForEachToken(piece, [&](std::string_view token, std::string_view value) {
          if (token != yearText) return false;
          found = ResultOf(value, result);
          return true;
        }))
      return found ? lsFound : lsNotFound;
  }
  return lsNotFound;
}

namespace {

// Decides the key where a token of the piece equals it.
bool DecidePiece(std::string_view piece, TScanKey& key) {
  bool found = false;
  if (!ForEachToken(piece, [&](std::string_view token, std::string_view value) {
        if (token != key.yearText) return false;
        found = ResultOf(value, key.result);
        return true;
      }))
    return false;
  key.decided = true;
  key.status = found ? lsFound : lsNotFound;
  return true;
}

// Decides the key in pieces[from, to), from being a piece's start: its
// first equal token there, as ScanText reads the pieces. Returns the end
// of the piece that decided it, or 0 when none did.
std::size_t DecideIn(std::string_view pieces, std::size_t from, std::size_t to,
                     const TNeedleSearch& needle, TScanKey& key) {
  const char* const buf = pieces.data();
  while (from < to) {
    const std::size_t at = from + needle.Find(buf + from, to - from);
    if (at == to) return 0;
    const std::size_t start = PieceStart(buf, from, at);
    from = PieceEnd(buf, start, pieces.size());
    if (DecidePiece(Visible({buf + start, from - start}), key)) return from;
  }
  return 0;
}

}  // namespace

std::size_t ScanTextFor(TTableText& text, TScanKey* keys, std::size_t room,
                        const std::function<std::size_t(TScanKey*, std::size_t)>& others) {
  constexpr std::size_t kMostKeys = 8;
  std::size_t count = 1;
  TNeedleSearch needles[kMostKeys];
  needles[0] = TNeedleSearch(keys[0].yearText);
  needles[0].Learn(text.Sample());
  bool learnt = false;  // the other keys' needles
  std::string_view piece;
  while (text.NextRun()) {
    // A run where keys[0] is decided is left to it (a key found early
    // costs no more than alone); each other key is decided in the runs
    // before, whole, or not at all.
    while (text.FindInRun(piece, needles[0]))
      if (DecidePiece(piece, keys[0])) return count;
    const std::string_view pieces = text.Run();
    if (!learnt) count = 1 + others(keys + 1, std::min(room, kMostKeys) - 1);
    for (std::size_t k = 1; k < count; ++k) {
      if (!learnt) {
        needles[k] = TNeedleSearch(keys[k].yearText);
        needles[k].Learn(pieces.substr(0, std::size_t{1} << 16));
      }
      if (!keys[k].decided) DecideIn(pieces, 0, pieces.size(), needles[k], keys[k]);
    }
    learnt = true;
  }
  for (std::size_t k = 0; k < count; ++k)
    if (!keys[k].decided) {
      keys[k].decided = true;
      keys[k].status = lsNotFound;
    }
  return count;
}

}  // namespace horone
