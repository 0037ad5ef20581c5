#include "HugeBlock.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace horone {

namespace {
constexpr std::size_t kPage = 4096;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}  // namespace

void* AllocateBlock(std::size_t size, bool zeroed) {
  // On a page's start: read() copies several times slower into a block
  // 1-31 bytes past the file offset's place in its page, where a large
  // malloc block would start (bench/read_placement.cpp). From 2 MiB, on
  // huge pages.
  const bool huge = size >= kHugePage;
  const std::size_t align = huge ? kHugePage : kPage;
  const std::size_t rounded = (std::max<std::size_t>(size, 1) + align - 1) / align * align;
  void* const p = std::aligned_alloc(align, rounded);
  if (p == nullptr) return nullptr;
  if (huge) ::madvise(p, rounded, MADV_HUGEPAGE);
  if (zeroed) std::memset(p, 0, rounded);
  return p;
}

}  // namespace horone
