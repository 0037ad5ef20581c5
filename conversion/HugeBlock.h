// Blocks of memory on huge pages where the system offers them, for the
// batch's large tables: a page fault for every 4 KiB of a fresh block, and
// a page-table entry for every 4 KiB its lookups land on, cost more than
// the work done there.
#pragma once

#include <cstddef>

namespace horone {

// A block of at least `size` bytes (zeroed when `zeroed`), freed with
// std::free; null when there is no memory. Blocks under a few huge pages
// come from malloc as they are.
void* AllocateBlock(std::size_t size, bool zeroed);

}  // namespace horone
