// Blocks of memory on huge pages where the system offers them, for the
// batch's large tables: a page fault for every 4 KiB of a fresh block, and
// a page-table entry for every 4 KiB its lookups land on, cost more than
// the work done there.
#pragma once

#include <cstddef>

namespace horone {

// A block of at least `size` bytes (zeroed when `zeroed`) on a page's
// start, on huge pages from 2 MiB; freed with std::free, null when there is
// no memory.
void* AllocateBlock(std::size_t size, bool zeroed);

}  // namespace horone
