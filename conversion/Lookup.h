// One year looked up in the two conversion tables (db/db1, db/db2), its
// table read afresh. All texts are code page 932 bytes.
#pragma once

#include <string_view>

#include "Result.h"
#include "Tables.h"

namespace horone {

// Looks the year text up in its table under `root` (the working directory
// when empty), read afresh (TTables). The table is opened read-only and
// closed before returning.
// A year text of more than 19 bytes, or holding a NUL, is never found.
// A read error ends the scan as the end of the data would; readError, when
// given, receives its errno (0 when there was none).
TLookupStatus LookupYear(std::string_view yearText, TResultText& result,
                         std::string_view root = {}, int* readError = nullptr);

}  // namespace horone
