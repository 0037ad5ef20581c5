// The byte search of the table scan.
#pragma once

#include <cstddef>
#include <string_view>

namespace horone {

enum TEvent { evNone, evSpecial, evNeedle };

// Index of the first CR or 0x1A byte (evSpecial) or occurrence of the
// needle (evNeedle), whichever comes first; n and evNone when neither.
// The needle must be non-empty and hold neither CR nor 0x1A.
// Uses AVX2 on x86-64 processors that have it, SSE2 (which every such
// processor has) on the others.
std::size_t FindEvent(const char* p, std::size_t n, std::string_view needle, TEvent& event);

// The same search byte by byte: the form for other processors, and the
// reference the tests hold the vector form to.
std::size_t FindEventScalar(const char* p, std::size_t n, std::string_view needle,
                            TEvent& event);

#if defined(__x86_64__)
// The two vector forms by name, for tests; FindEventAvx2 only where
// HaveAvx2().
std::size_t FindEventSse2(const char* p, std::size_t n, std::string_view needle, TEvent& event);
std::size_t FindEventAvx2(const char* p, std::size_t n, std::string_view needle, TEvent& event);
bool HaveAvx2();
#endif

}  // namespace horone
