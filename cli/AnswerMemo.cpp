#include "AnswerMemo.h"

#include <cstdlib>
#include <cstring>

namespace horone {

namespace {

constexpr std::size_t kSlots = TAnswerMemo::kMaxEntries * 2;  // a power of two
// Slots looked at for one input: inputs made to share their slots cost no
// more than inputs never remembered.
constexpr std::size_t kProbes = 8;

std::uint64_t Load8(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

std::uint32_t Load4(const char* p) {
  std::uint32_t word;
  std::memcpy(&word, p, 4);
  return word;
}

// The last 1-7 bytes: two loads that may overlap, or three bytes that may
// repeat (the length is hashed apart).
std::uint64_t LoadTail(const char* p, std::size_t n) {
  if (n >= 4) return Load4(p) | std::uint64_t{Load4(p + n - 4)} << 32;
  const auto byte = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
  return byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16;
}

std::uint64_t Mix(std::uint64_t h) {
  h *= 0x9E3779B97F4A7C15;
  return h ^ h >> 32;
}

// MurmurHash3's finaliser: every bit of h moves every bit of the result.
std::uint64_t Finish(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCD;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53;
  return h ^ h >> 33;
}

// Whether the n bytes at a and b are the same, n being small.
bool Same(const char* a, const char* b, std::size_t n) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8)
    if (Load8(a + i) != Load8(b + i)) return false;
  return i == n || LoadTail(a + i, n - i) == LoadTail(b + i, n - i);
}

}  // namespace

void TAnswerMemo::TFree::operator()(void* p) const { std::free(p); }

TAnswerMemo::TAnswerMemo() = default;
TAnswerMemo::~TAnswerMemo() = default;

std::uint64_t TAnswerMemo::Hash(std::string_view input) {
  std::uint64_t h = Mix(input.size() + 1);
  std::size_t i = 0;
  for (; i + 8 <= input.size(); i += 8) h = Mix(h ^ Load8(input.data() + i));
  if (i < input.size()) h ^= LoadTail(input.data() + i, input.size() - i);
  return Finish(h);
}

bool TAnswerMemo::Find(std::string_view input, std::string_view& line) {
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
  const std::uint64_t h = Hash(input);
  const std::uint16_t tag = static_cast<std::uint16_t>(h >> 48);
  for (std::size_t probe = 0, i = h & (kSlots - 1); probe < kProbes; ++probe, i = (i + 1) & (kSlots - 1)) {
    const TSlot& slot = slots_[i];
    if (slot.at == 0) return false;
    if (slot.tag != tag || slot.inputLength != input.size()) continue;
    const char* const text = arena_.get() + slot.at - 1;
    if (!Same(text, input.data(), input.size())) continue;
    line = std::string_view(text + input.size(), slot.lineLength);
    ++found_;
    return true;
  }
  return false;
}

void TAnswerMemo::Remember(std::string_view input, std::string_view line) {
  if (rest_ > 0 || input.size() > kMaxInputBytes || line.size() > kMaxLineBytes) return;
  if (used_ == kMaxEntries || arenaUsed_ + input.size() + line.size() > kArenaBytes) Forget();
  if (!slots_) {
    // Without the new handler: remembering is no reason to run out.
    if (noMemory_) return;
    slots_.reset(static_cast<TSlot*>(std::calloc(kSlots, sizeof(TSlot))));
    arena_.reset(static_cast<char*>(std::malloc(kArenaBytes)));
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
