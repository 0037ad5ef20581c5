/*
 * Runs the conversion for one input or for the whole window, leaving the lookup to TTables and the
 * display to TRowOperations.
 */
#include "Convert.h"

#include <array>

namespace horone {

TRowOutcome RowFor(std::string_view input, std::string_view root) {
  return TTables(root).RowFor(input);
}

void ConvertRows(TRowOperations& ops, std::string_view root) {
  std::array<std::string, kRowCount> yearTexts;
  // All inputs are read before any result field is touched.
  for (int row = 1; row <= kRowCount; ++row) yearTexts[row - 1] = ops.ReadInput(row);

  for (int row = 1; row <= kRowCount; ++row) {
    ops.SetResultColor(row, rcBlank);
    ops.SetResultText(row, {});
  }

  TTables tables(root);  // each row reads its table afresh
  for (int row = 1; row <= kRowCount; ++row) {
    const TRowOutcome outcome = tables.RowFor(yearTexts[row - 1]);
    // Rows already converted keep their results, later ones stay blank, and the message appears
    // once.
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
