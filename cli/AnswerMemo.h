// Answer lines remembered per input text for one run of the batch: a run
// reads each table once, so an input answers alike every time it comes.
// Bounded: inputs of up to kMaxInputBytes, and when kMaxEntries are held
// (or their bytes fill kArenaBytes) it forgets them all and starts again.
// Where inputs seldom repeat (fewer than a third found in a window of
// kWindow lookups) its memory costs more than it saves: it then rests,
// neither looked at nor filled, for kRest lookups, and starts again empty.
// Open addressing, the texts in one block (against std::unordered_map:
// bench/compare_fast_paths.sh, BM_Memo).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "TextHash.h"

namespace horone {

class TAnswerMemo {
 public:
  static constexpr std::size_t kMaxInputBytes = 64;
  static constexpr std::size_t kMaxLineBytes = 255;
  static constexpr std::size_t kMaxEntries = std::size_t{1} << 17;
  static constexpr std::size_t kArenaBytes = std::size_t{4} << 20;
  static constexpr std::size_t kWindow = std::size_t{1} << 16;
  static constexpr std::size_t kRest = std::size_t{1} << 20;
  static constexpr std::size_t kSlots = kMaxEntries * 2;  // a power of two
  // Entries whose slots (a cache line each, spread over the slots) fill
  // half a megabyte.
  static constexpr std::size_t kOutgrowsCache = 8192;

  TAnswerMemo();
  ~TAnswerMemo();
  TAnswerMemo(const TAnswerMemo&) = delete;
  TAnswerMemo& operator=(const TAnswerMemo&) = delete;

  // Bytes that may be read past the end of a line Find gives.
  static constexpr std::size_t kPadding = 32;
  // The line remembered for the input; false when there is none.
  bool Find(std::string_view input, std::string_view& line);
  // Find for an input with kPaddedBytes readable from its start (a line
  // of TLineReader's): without a branch on its length, up to 16 bytes;
  // with its HashOfPadded worked out before, or not.
  bool FindPadded(std::string_view input, std::string_view& line);
  bool FindPadded(std::string_view input, std::uint64_t hash, std::string_view& line);
  // Asks for the first slot of a hash to be brought into the cache: the
  // slots of several inputs, asked for before any is looked at, arrive
  // together.
  void Prefetch(std::uint64_t hash) const {
    if (slots_ && rest_ == 0) __builtin_prefetch(&slots_[hash & (kSlots - 1)]);
  }
  // Whether the slots in use are more than the cache holds near the core:
  // then prefetching them pays.
  bool OutgrowsCache() const { return used_ >= kOutgrowsCache && rest_ == 0; }
  static std::uint64_t Hash(std::string_view input) { return HashText(input); }
  // Hash for an input with kPaddedBytes readable from its start.
  static std::uint64_t HashOfPadded(std::string_view input) { return HashTextPadded(input); }
  // Remembers the line for the input (not found before), when both fit
  // and there is memory for it (none is asked for again when there was not).
  void Remember(std::string_view input, std::string_view line);

  std::size_t size() const { return used_; }
  bool resting() const { return rest_ > 0; }

 private:
  // A slot: where its input starts in arena_ (+1; 0 when free), bits of
  // its hash, the input's and the line's lengths.
  struct TSlot {
    std::uint32_t at;
    std::uint16_t tag;
    std::uint8_t inputLength;
    std::uint8_t lineLength;
  };
  void Forget();
  // Find, the hash asked of `hash` only when the slots are looked at.
  template <bool kPadded, typename THash>
  bool Look(std::string_view input, THash hash, std::string_view& line);

  struct TFree {
    void operator()(void* p) const;
  };
  std::unique_ptr<TSlot[], TFree> slots_;
  std::unique_ptr<char[], TFree> arena_;
  bool noMemory_ = false;
  std::size_t looked_ = 0, found_ = 0;  // in this window
  std::size_t rest_ = 0;                // lookups left to rest
  std::size_t arenaUsed_ = 0;
  std::size_t used_ = 0;
};

}  // namespace horone
