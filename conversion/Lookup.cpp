#include "Lookup.h"

namespace horone {

TLookupStatus LookupYear(std::string_view yearText, TResultText& result,
                         std::string_view root, int* readError) {
  TTables tables(root);
  const TLookupStatus status = tables.Lookup(yearText, result);
  if (readError) *readError = tables.Error();
  return status;
}

}  // namespace horone
