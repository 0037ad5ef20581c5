#include "TableSnapshot.h"

#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "HugeBlock.h"
#include "TableFile.h"

namespace horone {

namespace {

// An index of a small table may take this much whatever the table's size:
// room for the shipped tables' tokens at half the slots or less.
constexpr std::size_t kIndexFloor = std::size_t{4} << 20;
constexpr std::size_t kFirstSlots = 1024;
// Work (tokens walked, slots looked at) between two looks at the clock.
constexpr std::size_t kWorkPerCheck = 256;
// Tables up to this size are indexed whole at their first lookup.
constexpr std::size_t kWholeBuildBytes = std::size_t{4} << 20;

// A slot: bits 0-37 the token's offset, 38-42 its length, 43-54 how far
// behind its end the value starts, 55-59 the result's length, 60 found,
// 61-63 bits of the token's hash (most other tokens fail on them without
// a look at their bytes).
constexpr int kLengthShift = 38, kGapShift = 43, kResultShift = 55, kFoundShift = 60,
              kTagShift = 61;
constexpr std::uint64_t kOffsetLimit = std::uint64_t{1} << kLengthShift;
constexpr std::size_t kGapLimit = 1 << (kResultShift - kGapShift);

// The top 3 bits of a hash, in their place in a slot.
std::uint64_t Tag(std::uint64_t hash) { return hash >> 61 << kTagShift; }

std::uint64_t Rotate(std::uint64_t x, int bits) { return x << bits | x >> (64 - bits); }

// SipHash-1-3 of the bytes under a 128-bit key.
std::uint64_t SipHash13(const std::uint64_t key[2], std::string_view bytes) {
  std::uint64_t v0 = key[0] ^ 0x736f6d6570736575, v1 = key[1] ^ 0x646f72616e646f6d,
                v2 = key[0] ^ 0x6c7967656e657261, v3 = key[1] ^ 0x7465646279746573;
  const auto round = [&] {
    v0 += v1, v1 = Rotate(v1, 13), v1 ^= v0, v0 = Rotate(v0, 32);
    v2 += v3, v3 = Rotate(v3, 16), v3 ^= v2;
    v0 += v3, v3 = Rotate(v3, 21), v3 ^= v0;
    v2 += v1, v1 = Rotate(v1, 17), v1 ^= v2, v2 = Rotate(v2, 32);
  };
  const auto compress = [&](std::uint64_t m) {
    v3 ^= m;
    round();
    v0 ^= m;
  };
  const auto load = [](const char* p, std::size_t size) {
    std::uint64_t m = 0;
    std::memcpy(&m, p, size);
    return m;
  };
  const std::size_t n = bytes.size(), whole = n / 8 * 8, rest = n - whole;
  const char* const p = bytes.data();
  for (std::size_t i = 0; i < whole; i += 8) compress(load(p + i, 8));
  // The last 0-7 bytes in their little-endian places, the length above
  // them: two loads that may overlap, or three bytes that may repeat.
  const char* const tail = p + whole;
  std::uint64_t last = std::uint64_t{n} << 56;
  if (rest >= 4) {
    last |= load(tail, 4) | load(tail + rest - 4, 4) << (8 * (rest - 4));
  } else if (rest > 0) {
    const auto byte = [&](std::size_t i) {
      return std::uint64_t{static_cast<unsigned char>(tail[i])} << (8 * i);
    };
    last |= byte(0) | byte(rest / 2) | byte(rest - 1);
  }
  compress(last);
  v2 ^= 0xff;
  round(), round(), round();
  return v0 ^ v1 ^ v2 ^ v3;
}

std::uint64_t Field(std::uint64_t slot, int shift, int bits) {
  return slot >> shift & ((std::uint64_t{1} << bits) - 1);
}

}  // namespace

void TTableSnapshot::TFree::operator()(void* p) const { std::free(p); }

// The table and its slots on huge pages where the system offers them
// (against malloc: bench/compare_fast_paths.sh, BM_HoldTable).
std::unique_ptr<char, TTableSnapshot::TFree> TTableSnapshot::Allocate(std::size_t size) {
  for (;;) {
    if (void* const p = AllocateBlock(size, false)) return std::unique_ptr<char, TFree>(static_cast<char*>(p));
    // As operator new would: the handler may free memory, or throw.
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

TTableSnapshot::TTableSnapshot() = default;
TTableSnapshot::~TTableSnapshot() = default;

TTableSnapshot::TLoad TTableSnapshot::Load(const std::string& path, int& error) {
  const TTableFile file(path);
  if (!file.IsOpen()) return TLoad::Missing;
  // No further than its size at opening: a table that grows while it is
  // read is reported, not followed.
  TFileSource source(file);
  try {
    data_ = Allocate(file.Size());
  } catch (const std::bad_alloc&) {
    data_.reset();
    size_ = 0;
    Reset();
    return TLoad::TooLarge;
  }
  size_ = 0;
  while (size_ < file.Size()) {
    const std::size_t got = source.Read(data_.get() + size_, file.Size() - size_);
    if (got == 0) break;
    size_ += got;
  }
  if (size_ == file.Size()) source.Read(data_.get(), 1);  // sees the end, and any change
  size_ = TTableText::TextMode(data_.get(), size_);
  Reset();
  error = source.Error();
  return error == 0 ? TLoad::Read : TLoad::ReadError;
}

void TTableSnapshot::LoadBytes(std::string_view bytes) {
  data_ = Allocate(bytes.size());
  if (!bytes.empty()) std::memcpy(data_.get(), bytes.data(), bytes.size());
  size_ = TTableText::TextMode(data_.get(), bytes.size());
  Reset();
}

void TTableSnapshot::Reset() {
  budget_ = std::max(2 * size_, kIndexFloor);
  build_ = size_ < kOffsetLimit ? bdPending : bdDropped;
  walk_.reset();
  rest_ = {};
  slots_ = TSlots();
  old_ = TSlots();
  moved_ = 0;
  used_ = 0;
  // A new key for every table; without the system's randomness, one that
  // still differs from run to run.
  if (::getrandom(key_, sizeof key_, GRND_NONBLOCK) != sizeof key_) {
    key_[0] ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    key_[1] ^= reinterpret_cast<std::uintptr_t>(this) ^ static_cast<std::uint64_t>(::getpid());
  }
}

std::uint64_t TTableSnapshot::Hash(std::string_view token) const { return SipHash13(key_, token); }

TTableSnapshot::TEntry TTableSnapshot::Find(std::string_view yearText) {
  TEntry entry;
  if (build_ == bdDone) {
    FindInIndex(yearText, entry);
    return entry;
  }
  if (size_ <= kWholeBuildBytes) {
    // A small table is indexed whole at once: its index costs a few of the
    // scans that building it bit by bit would make meanwhile.
    if (build_ == bdPending && slots_.count == 0) Presize();
    if (!FindInIndex(yearText, entry)) entry = Scan(yearText);
    return entry;
  }
  const auto start = std::chrono::steady_clock::now();
  entry = Scan(yearText);
  if (build_ == bdPending) {
    const auto now = std::chrono::steady_clock::now();
    const auto deadline = now + (now - start);
    Build(&deadline);
  }
  return entry;
}

TTableSnapshot::TEntry TTableSnapshot::Scan(std::string_view yearText) {
  TEntry entry;
  if (!CanEqualToken(yearText)) return entry;
  TTableText text(data());
  entry.found = ScanText(text, yearText, entry.result) == lsFound;
  return entry;
}

bool TTableSnapshot::FindInIndex(std::string_view yearText, TEntry& entry) {
  entry = TEntry();
  if (build_ == bdPending) Build(nullptr);
  if (build_ == bdDropped) return false;
  if (!CanEqualToken(yearText) || used_ == 0) return true;
  const std::uint64_t slot = slots_.at[Slot(slots_, yearText, Hash(yearText))];
  if (slot == 0 || !Field(slot, kFoundShift, 1)) return true;
  const std::size_t value = Field(slot, 0, kLengthShift) + Field(slot, kLengthShift, 5) +
                            Field(slot, kGapShift, kResultShift - kGapShift);
  entry.found = true;
  entry.result.Assign({data_.get() + value, Field(slot, kResultShift, 5)});
  return true;
}

void TTableSnapshot::Build(const std::chrono::steady_clock::time_point* deadline) {
  try {
    if (walk_ == nullptr) walk_ = std::make_unique<TTableText>(data());
    std::size_t checkAt = work_ + kWorkPerCheck;
    const auto due = [&] {
      if (deadline == nullptr || work_ < checkAt) return false;
      checkAt = work_ + kWorkPerCheck;
      return std::chrono::steady_clock::now() >= *deadline;
    };
    bool over = false, paused = false;
    // The token two before: a line's value is often the line before's
    // (令和1,2019 令和元,2019), and a token with an earlier one's bytes adds
    // nothing.
    std::string_view before[2];
    const auto repeats = [&](std::string_view token) {
      const std::string_view two = before[1];
      before[1] = before[0];
      before[0] = token;
      return two == token;
    };
    while (!over && !paused && (!rest_.empty() || walk_->NextPiece(rest_))) {
      const std::string_view piece = rest_;
      rest_ = {};
      ForEachToken(piece, [&](std::string_view token, std::string_view value) {
        ++work_;
        if (!repeats(token) && !Insert(token, value)) return over = true;
        if (!due()) return false;
        // Go on at the next token of the piece, if any, next time.
        if (!value.empty())
          rest_ = std::string_view(value.data(), piece.data() + piece.size() - value.data());
        return paused = true;
      });
    }
    while (!over && !paused && old_.count != 0) {
      MoveOld(kWorkPerCheck);
      paused = due();
    }
    if (paused) return;
    build_ = over ? bdDropped : bdDone;
  } catch (const std::bad_alloc&) {
    build_ = bdDropped;
  }
  // Too large for the budget or for the memory left: scans answer.
  if (build_ == bdDropped) slots_ = TSlots();
  old_ = TSlots();
  walk_.reset();
}

std::size_t TTableSnapshot::Slot(const TSlots& slots, std::string_view key,
                                 std::uint64_t hash) const {
  const std::size_t mask = slots.count - 1;
  // The key's length and tag as they stand in a slot.
  const std::uint64_t want = std::uint64_t{key.size()} << kLengthShift | Tag(hash);
  constexpr std::uint64_t kCompared = (std::uint64_t{31} << kLengthShift) |
                                      (std::uint64_t{7} << kTagShift);
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    ++work_;
    const std::uint64_t slot = slots.at[i];
    if (slot == 0) return i;
    if ((slot & kCompared) == want &&
        std::memcmp(data_.get() + Field(slot, 0, kLengthShift), key.data(), key.size()) == 0)
      return i;
  }
}

void TTableSnapshot::Presize() {
  // A line of a table is a year and its answer; a table with more tokens
  // a line grows its slots as it goes.
  const char* p = data_.get();
  const char* const end = p + size_;
  std::size_t tokens = 2;
  while ((p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr) {
    ++p;
    tokens += 2;
  }
  std::size_t count = kFirstSlots;
  while (count < 2 * tokens && 2 * count * sizeof(std::uint64_t) <= budget_) count *= 2;
  slots_ = NewSlots(count);  // without them, Insert grows its own
}

TTableSnapshot::TSlots TTableSnapshot::NewSlots(std::size_t count) {
  TSlots slots{std::unique_ptr<std::uint64_t[], TFree>(
                   static_cast<std::uint64_t*>(AllocateBlock(count * sizeof(std::uint64_t), true))),
               count};
  if (slots.at == nullptr) slots.count = 0;
  return slots;
}

bool TTableSnapshot::Grow() {
  const std::size_t count = slots_.count == 0 ? kFirstSlots : slots_.count * 2;
  if (count * sizeof(std::uint64_t) > budget_) return false;
  TSlots grown = NewSlots(count);
  if (grown.at == nullptr) throw std::bad_alloc();
  old_ = std::move(slots_);
  slots_ = std::move(grown);
  moved_ = 0;
  return true;
}

// Moves up to `count` old slots over; two a token added empty the old
// slots before the new ones are 3/4 full.
void TTableSnapshot::MoveOld(std::size_t count) {
  for (; count > 0 && moved_ < old_.count; --count, ++moved_) {
    ++work_;
    const std::uint64_t slot = old_.at[moved_];
    if (slot == 0) continue;
    // Not among the new slots yet: the first free one is its place.
    const std::string_view key(data_.get() + Field(slot, 0, kLengthShift),
                               Field(slot, kLengthShift, 5));
    slots_.at[Slot(slots_, key, Hash(key))] = slot;
  }
  if (moved_ == old_.count) old_ = TSlots();
}

// Adds the token unless an earlier one had its bytes: the first one
// counts. False when the index would outgrow its budget.
bool TTableSnapshot::Insert(std::string_view token, std::string_view value) {
  if (!CanEqualToken(token)) return true;  // no year text equals it
  if (old_.count != 0) {
    MoveOld(2);
  } else if (4 * (used_ + 1) > 3 * slots_.count && !Grow() &&
             8 * (used_ + 1) > 7 * slots_.count) {
    return false;  // up to 3/4 full, or 7/8 when the budget allows no more slots
  }
  const std::uint64_t hash = Hash(token);
  const std::size_t at = Slot(slots_, token, hash);
  if (slots_.at[at] != 0) return true;
  // An earlier token among the slots not moved yet.
  if (old_.count != 0 && old_.at[Slot(old_, token, hash)] != 0) return true;
  TResultText result;
  const bool found = ResultOf(value, result);
  const std::size_t offset = token.data() - data_.get();
  const std::size_t gap = found ? value.data() - (token.data() + token.size()) : 0;
  if (gap >= kGapLimit) return false;
  slots_.at[at] = offset | std::uint64_t{token.size()} << kLengthShift |
                  std::uint64_t{gap} << kGapShift |
                  std::uint64_t{found ? result.length : 0} << kResultShift |
                  std::uint64_t{found} << kFoundShift | Tag(hash);
  ++used_;
  return true;
}

}  // namespace horone
