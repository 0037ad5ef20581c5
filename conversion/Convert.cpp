#include "Convert.h"

#include <array>
#include <cstring>

#include "Reader.h"

namespace horone {

TRowOutcome ConvertRow(std::string_view input, std::string_view root) {
  TResultText result;
  TLookupStatus status = LookupYear(input, result, root);
  if (status == lsNotFound) {
    TFreshTables tables(root);
    TReading reading;
    status = ReadYearText(input, tables, reading);
    result = reading.year;
  }
  return RowOutcome(input, status, result);
}

TRowOutcome RowOutcome(std::string_view input, TLookupStatus status, const TResultText& result) {
  TRowOutcome outcome;
  outcome.status = status;
  if (status == lsFound) outcome.text = result;
  if (outcome.status == lsFound) {
    outcome.shown = true;
  } else if (outcome.status == lsNotFound && !input.empty()) {
    outcome.shown = true;
    std::memcpy(outcome.text.bytes, kErrorMark.data(), kErrorMark.size());
    outcome.text.bytes[kErrorMark.size()] = '\0';
    outcome.text.length = kErrorMark.size();
  }
  return outcome;
}

void ConvertRows(TRowOperations& ops, std::string_view root) {
  std::array<std::string, kRowCount> yearTexts;
  for (int row = 1; row <= kRowCount; ++row) yearTexts[row - 1] = ops.ReadInput(row);

  for (int row = 1; row <= kRowCount; ++row) {
    ops.SetResultColor(row, rcBlank);
    ops.SetResultText(row, {});
  }

  for (int row = 1; row <= kRowCount; ++row) {
    const TRowOutcome outcome = ConvertRow(yearTexts[row - 1], root);
    if (outcome.status == lsTableMissing) {
      ops.ShowTableMissing(kTableMissingText, kTableMissingCaption);
      return;
    }
    if (outcome.shown) {
      ops.SetResultColor(row, rcShown);
      ops.SetResultText(row, outcome.text.view());
    }
  }
}

}  // namespace horone
