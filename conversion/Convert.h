// The Convert command over the ten rows, independent of any window.
#pragma once

#include <string>
#include <string_view>

#include "Tables.h"

namespace horone {

constexpr int kRowCount = 10;

// Colours a result field can take: blank or showing a text.
enum TResultColor { rcBlank /* cl3DLight */, rcShown /* clWindow */ };

// Code page 932 texts of the command (its error mark: kErrorMark).
inline constexpr std::string_view kTableMissingText =  // データベースが存在しません！
    "\x83\x66\x81\x5B\x83\x5E\x83\x78\x81\x5B\x83\x58\x82\xAA\x91\xB6\x8D\xDD"
    "\x82\xB5\x82\xDC\x82\xB9\x82\xF1\x81\x49";
inline constexpr std::string_view kTableMissingCaption =  // エラー！
    "\x83\x47\x83\x89\x81\x5B\x81\x49";

// The window operations the command needs; rows are numbered 1 to 10.
class TRowOperations {
 public:
  virtual ~TRowOperations() = default;
  virtual std::string ReadInput(int row) = 0;
  virtual void SetResultColor(int row, TResultColor color) = 0;
  virtual void SetResultText(int row, std::string_view text) = 0;
  // Shows the message box (MB_OK, no owner) and returns when it is closed.
  virtual void ShowTableMissing(std::string_view text, std::string_view caption) = 0;
};

// What one input shows as one row of the command.
TRowOutcome RowFor(std::string_view input, std::string_view root = {});

// Snapshot, blank, then convert rows 1 to 10; stops at a missing table.
void ConvertRows(TRowOperations& ops, std::string_view root = {});

}  // namespace horone
