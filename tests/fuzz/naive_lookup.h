// A slow, plain model of the year lookup, written to be read rather than to
// be fast: the fuzz target and the corpus test compare LookupYear with it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "Lookup.h"

namespace horone::naive {

struct TNaiveOutcome {
  TLookupStatus status = lsNotFound;
  std::string result;  // set for lsFound only
};

// True when the year text is looked up in db/db1, false for db/db2.
bool SelectsWesternTable(std::string_view yearText);

// Looks the year text up in the given table file bytes.
TNaiveOutcome ScanTableBytes(std::string_view yearText, std::string_view fileBytes);

// Reads root/db/db1 or root/db/db2 whole and scans it.
TNaiveOutcome NaiveLookupYear(std::string_view yearText, const std::filesystem::path& root);

}  // namespace horone::naive
