#include "HugeBlock.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace horone {

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}  // namespace

void* AllocateBlock(std::size_t size, bool zeroed) {
  if (size < kHugePage) return zeroed ? std::calloc(std::max<std::size_t>(size, 1), 1)
                                      : std::malloc(std::max<std::size_t>(size, 1));
  const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
  void* const p = std::aligned_alloc(kHugePage, rounded);
  if (p == nullptr) return nullptr;
  ::madvise(p, rounded, MADV_HUGEPAGE);
  if (zeroed) std::memset(p, 0, rounded);
  return p;
}

}  // namespace horone
