#include "AnswerMemo.h"

#include <cstdlib>
#include <cstring>

#include "HugeBlock.h"
#include "TextHash.h"

namespace horone {

namespace {

// Slots looked at for one input: inputs made to share their slots cost no
// more than inputs never remembered.
constexpr std::size_t kProbes = 8;

}  // namespace

void TAnswerMemo::TFree::operator()(void* p) const { std::free(p); }

TAnswerMemo::TAnswerMemo() = default;
TAnswerMemo::~TAnswerMemo() = default;

template <bool kPadded, typename THash>
bool TAnswerMemo::Look(std::string_view input, THash hash, std::string_view& line) {
  if (rest_ > 0) {
    if (--rest_ == 0) Forget();
    return false;
  }
  if (input.size() > kMaxInputBytes) return false;
  if (++looked_ == kWindow) {
    if (found_ * 3 < kWindow) rest_ = kRest;
    looked_ = found_ = 0;
  }
  if (!slots_) return false;
  const std::uint64_t h = hash();
  const std::uint16_t tag = static_cast<std::uint16_t>(h >> 48);
  for (std::size_t probe = 0, i = h & (kSlots - 1); probe < kProbes; ++probe, i = (i + 1) & (kSlots - 1)) {
    const TSlot& slot = slots_[i];
    if (slot.at == 0) return false;
    if (slot.tag != tag || slot.inputLength != input.size()) continue;
    const char* const text = arena_.get() + slot.at - 1;
    // The arena holds kPadding bytes past its last text.
    static_assert(kPadding >= kPaddedBytes);
    if (!(kPadded ? SameBytesPadded(text, input.data(), input.size())
                  : SameBytes(text, input.data(), input.size())))
      continue;
    line = std::string_view(text + input.size(), slot.lineLength);
    ++found_;
    return true;
  }
  return false;
}

bool TAnswerMemo::Find(std::string_view input, std::string_view& line) {
  return Look<false>(input, [input] { return Hash(input); }, line);
}

bool TAnswerMemo::FindPadded(std::string_view input, std::string_view& line) {
  return Look<true>(input, [input] { return HashOfPadded(input); }, line);
}

bool TAnswerMemo::FindPadded(std::string_view input, std::uint64_t hash, std::string_view& line) {
  return Look<true>(input, [hash] { return hash; }, line);
}

void TAnswerMemo::Remember(std::string_view input, std::string_view line) {
  if (rest_ > 0 || input.size() > kMaxInputBytes || line.size() > kMaxLineBytes) return;
  if (used_ == kMaxEntries || arenaUsed_ + input.size() + line.size() + kPadding > kArenaBytes)
    Forget();
  if (!slots_) {
    // Without the new handler: remembering is no reason to run out.
    if (noMemory_) return;
    slots_.reset(static_cast<TSlot*>(AllocateBlock(kSlots * sizeof(TSlot), true)));
    arena_.reset(static_cast<char*>(AllocateBlock(kArenaBytes, false)));
    if (!slots_ || !arena_) {
      slots_.reset();
      arena_.reset();
      noMemory_ = true;
      return;
    }
  }
  const std::uint64_t h = Hash(input);
  for (std::size_t probe = 0, i = h & (kSlots - 1); probe < kProbes; ++probe, i = (i + 1) & (kSlots - 1)) {
    TSlot& slot = slots_[i];
    if (slot.at != 0) continue;
    char* const text = arena_.get() + arenaUsed_;
    std::memcpy(text, input.data(), input.size());
    std::memcpy(text + input.size(), line.data(), line.size());
    slot = {static_cast<std::uint32_t>(arenaUsed_ + 1), static_cast<std::uint16_t>(h >> 48),
            static_cast<std::uint8_t>(input.size()), static_cast<std::uint8_t>(line.size())};
    arenaUsed_ += input.size() + line.size();
    ++used_;
    return;
  }
}

void TAnswerMemo::Forget() {
  if (slots_) std::memset(slots_.get(), 0, kSlots * sizeof(TSlot));
  arenaUsed_ = 0;
  used_ = 0;
}

}  // namespace horone
