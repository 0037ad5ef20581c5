// A conversion table read once and looked up many times. It is held in
// text mode, and every lookup goes through the table scan's own walk
// (TTableText) over it: a scan, or an index of every token built from the
// same walk, pointing into the bytes held: 8 bytes a token, open
// addressing (against std::unordered_map: bench/compare_fast_paths.sh).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Result.h"
#include "TableScan.h"

namespace horone {

class TTableSnapshot {
 public:
  struct TEntry {
    bool found = false;
    TResultText result;
  };
  enum class TLoad { Read, Missing, ReadError, TooLarge };

  TTableSnapshot();
  ~TTableSnapshot();

  // Reads the table at `path` up to the size it had when opened. Missing,
  // with nothing read, when it is not a table that can be opened (as
  // LookupYear's lsTableMissing); ReadError with the errno when a read
  // fails, or kChangedWhileRead when the table changed while it was read;
  // TooLarge, with nothing held, when there is no memory to hold it.
  TLoad Load(const std::string& path, int& error);
  // The same for table bytes already in memory.
  void LoadBytes(std::string_view bytes);

  // The lookup of one year text. Lookups scan until the index is complete;
  // each one then goes on building it for as long as its scan took, so no
  // answer waits for a whole build. An index that would outgrow about twice
  // the table's size is dropped, and every lookup scans.
  TEntry Find(std::string_view yearText);

  // The two ways, for tests: a scan, and the index built whole at once
  // (false when it was dropped for its size).
  TEntry Scan(std::string_view yearText);
  bool FindInIndex(std::string_view yearText, TEntry& entry);

  std::string_view data() const { return {data_.get(), size_}; }
  // Tokens the index has walked and slots it has looked at so far: its
  // work, for tests.
  std::size_t work() const { return work_; }

 private:
  enum TBuild { bdPending, bdDone, bdDropped };

  void Reset();
  // Walks on until the deadline (none: to the end).
  void Build(const std::chrono::steady_clock::time_point* deadline);
  bool Insert(std::string_view token, std::string_view value);
  // The token's hash, keyed afresh for every table read: no table can be
  // made whose tokens share their slots.
  std::uint64_t Hash(std::string_view token) const;
  struct TFree {
    void operator()(void* p) const;
  };
  // One token a slot (0 when free): where it starts in data_, its length,
  // and its result's length and distance behind it (see Pack).
  struct TSlots {
    std::unique_ptr<std::uint64_t[], TFree> at;
    std::size_t count = 0;  // a power of two
  };
  // The slot of `slots` holding the key (of that hash), or the free slot
  // where it would go.
  std::size_t Slot(const TSlots& slots, std::string_view key, std::uint64_t hash) const;
  // Doubles the slots within the budget; false when they would outgrow it.
  // The old slots move over a few at a time, with each token added.
  bool Grow();
  // Slots for the table's tokens at half of them or less, within the
  // budget: a whole build then seldom grows.
  void Presize();
  // `count` free slots; none (null, count 0) when there is no memory.
  static TSlots NewSlots(std::size_t count);
  void MoveOld(std::size_t count);
  static std::unique_ptr<char, TFree> Allocate(std::size_t size);

  std::unique_ptr<char, TFree> data_;  // the table in text mode
  std::size_t size_ = 0;
  std::size_t budget_ = 0;        // bytes the slots may take
  TBuild build_ = bdPending;
  std::unique_ptr<TTableText> walk_;
  std::string_view rest_;         // the tokens of a piece not yet walked
  std::uint64_t key_[2] = {};     // the hash's key
  TSlots slots_;
  TSlots old_;                    // slots still being moved, after a Grow
  std::size_t moved_ = 0;         // old slots moved so far
  std::size_t used_ = 0;
  mutable std::size_t work_ = 0;
};

}  // namespace horone
