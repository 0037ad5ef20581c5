// Vectorised byte searches for the table scan.
#pragma once

#include <cstddef>
#include <string_view>

namespace horone {

// Index of the first byte equal to a or b, or n when there is none.
std::size_t FindEitherByte(const char* p, std::size_t n, char a, char b);

enum TEvent { evNone, evSpecial, evNeedle };

// Index of the first CR or 0x1A byte (evSpecial) or occurrence of the
// needle (evNeedle), whichever comes first; n and evNone when neither.
// The needle must be non-empty and hold neither CR nor 0x1A.
std::size_t FindEvent(const char* p, std::size_t n, std::string_view needle, TEvent& event);

// The same search on a given vector unit, for tests.
enum TVectorUnit { vuScalar, vuSse2, vuAvx2, vuAvx512 };
bool Supports(TVectorUnit unit);
std::size_t FindEventUsing(TVectorUnit unit, const char* p, std::size_t n,
                           std::string_view needle, TEvent& event);

}  // namespace horone
