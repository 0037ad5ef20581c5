#include "Tables.h"

#include "TableFile.h"
#include "TableScan.h"

namespace horone {

namespace {

constexpr std::string_view kWesternLow = "1596";
constexpr std::string_view kWesternHigh = "2087";
constexpr std::string_view kWideWesternLow = "\x82\x50\x82\x54\x82\x58\x82\x55";   // １５９６
constexpr std::string_view kWideWesternHigh = "\x82\x51\x82\x4F\x82\x57\x82\x56";  // ２０８７

}  // namespace

TTable SelectTable(std::string_view yearText) {
  // Both ranges begin and end with 1 and 2, or with a full-width digit's
  // lead byte: most era texts are told by their first byte.
  const unsigned char first = yearText.empty() ? 0 : static_cast<unsigned char>(yearText[0]);
  if (first != '1' && first != '2' && first != 0x82) return TTable::Era;
  // std::string_view orders bytes as unsigned values, a proper prefix first.
  const bool western = (kWesternLow <= yearText && yearText <= kWesternHigh) ||
                       (kWideWesternLow <= yearText && yearText <= kWideWesternHigh);
  return western ? TTable::Western : TTable::Era;
}

TRowOutcome RowOutcome(std::string_view input, TLookupStatus status, const TResultText& result) {
  TRowOutcome outcome;
  outcome.status = status;
  if (status == lsFound) {
    outcome.shown = true;
    outcome.text = result;
  } else if (status == lsNotFound && !input.empty()) {
    outcome.shown = true;
    outcome.text.Assign(kErrorMark);
  }
  return outcome;
}

TTables::TTables(std::string_view root, TTableRead read) : read_{read, read} {
  std::string db(root);
  if (!db.empty() && db.back() != '/') db += '/';
  db += "db/";
  paths_[At(TTable::Western)] = db + "db1";
  paths_[At(TTable::Era)] = db + "db2";
  eraDaysPath_ = db + "db3";
  monthTablePath_ = db + "db4";
}

TLookupStatus TTables::Lookup(std::string_view yearText, TResultText& result) {
  const TTable table = SelectTable(yearText);
  if (read_[At(table)] == trHeld) return FindHeld(table, yearText, result);
  return inRow_ ? ScanForRow(table, yearText, result) : Scan(table, yearText, result);
}

void TTables::ExpectKeys(std::string_view text) {
  TParsedText parsed;
  if (!ParseYearText(text, parsed)) return;
  const auto expect = [&](std::string_view key) {
    if (key == text || !CanEqualToken(key) || read_[At(SelectTable(key))] == trHeld) return;
    for (std::size_t i = 0; i < rowKeyCount_; ++i)
      if (rowKeys_[i].text == key) return;
    if (rowKeyCount_ == kMostRowKeys) return;
    TRowKey& row = rowKeys_[rowKeyCount_++];
    row.text.assign(key);
    row.decided = false;
  };
  // As the reader asks: the year part of a date, year-month or fiscal year;
  // for a plain year the text without blanks and dots, without 年, then the
  // Western year in digits; the era year with its count in ASCII digits.
  if (parsed.form == rfYear) {
    expect(parsed.whole.view());
    expect(parsed.yearPart.view());
  } else if (parsed.western == 0) {
    expect(parsed.yearPart.view());
  }
  if (parsed.western != 0) expect(std::to_string(parsed.western));
  if (parsed.eraCount > 0) {
    std::string eraYear(parsed.eraName.view());
    eraYear += std::to_string(parsed.eraCount);
    expect(eraYear);
  }
}

TLookupStatus TTables::ScanForRow(TTable table, std::string_view yearText, TResultText& result) {
  int asked = -1;  // the row key asked for, when it is one
  for (std::size_t i = 0; i < rowKeyCount_; ++i) {
    if (rowKeys_[i].text != yearText) continue;
    if (!rowKeys_[i].decided) {
      asked = static_cast<int>(i);
      break;
    }
    if (rowKeys_[i].status == lsFound) result = rowKeys_[i].result;
    return rowKeys_[i].status;
  }
  if (!CanEqualToken(yearText)) return Scan(table, yearText, result);
  const TTableFile file(paths_[At(table)]);
  if (!file.IsOpen()) return lsTableMissing;
  TScanKey keys[1 + kMostRowKeys];
  std::size_t of[1 + kMostRowKeys];  // each key's row key
  keys[0].yearText = yearText;
  TFileSource source =
      read_[At(table)] == trAfresh ? TFileSource(file.fd()) : TFileSource(file);
  TTableText text(source, file.Size());
  // The row's keys are worked out only for a scan that reads past its
  // first block (a text found early costs what it did alone).
  const std::size_t count =
      ScanTextFor(text, keys, 1 + kMostRowKeys, [&](TScanKey* more, std::size_t room) {
        if (!keysExpected_) {
          keysExpected_ = true;
          ExpectKeys(rowText_);
        }
        std::size_t n = 0;
        for (std::size_t i = 0; i < rowKeyCount_ && n < room; ++i)
          if (!rowKeys_[i].decided && rowKeys_[i].text != yearText &&
              SelectTable(rowKeys_[i].text) == table) {
            more[n].yearText = rowKeys_[i].text;
            of[1 + n++] = i;
          }
        return n;
      });
  if (source.Error() != 0) {
    error_ = source.Error();
  } else {
    if (asked >= 0) of[0] = static_cast<std::size_t>(asked);
    for (std::size_t k = asked >= 0 ? 0 : 1; k < count; ++k) {
      if (!keys[k].decided) continue;
      TRowKey& key = rowKeys_[of[k]];
      key.decided = true;
      key.status = keys[k].status;
      key.result = keys[k].result;
    }
  }
  if (keys[0].status == lsFound) result = keys[0].result;
  return keys[0].status;
}

TLookupStatus TTables::Scan(TTable table, std::string_view yearText, TResultText& result) {
  const TTableFile file(paths_[At(table)]);
  if (!file.IsOpen()) return lsTableMissing;
  TFileSource source =
      read_[At(table)] == trAfresh ? TFileSource(file.fd()) : TFileSource(file);
  const TLookupStatus status = ScanTable(source, file.Size(), yearText, result);
  if (source.Error() != 0) error_ = source.Error();
  return status;
}

TLookupStatus TTables::FindHeld(TTable table, std::string_view yearText, TResultText& result) {
  const int t = At(table);
  if (heldState_[t] == hdUnread) {
    switch (held_[t].Load(paths_[t], error_)) {
      case TTableSnapshot::TLoad::Read:
        heldState_[t] = hdRead;
        break;
      case TTableSnapshot::TLoad::Missing:
        heldState_[t] = hdMissing;
        break;
      case TTableSnapshot::TLoad::ReadError:
        return lsNotFound;
      case TTableSnapshot::TLoad::TooLarge:
        // Too large for the memory there is: scanned for each lookup.
        read_[t] = trInPlace;
        return Scan(table, yearText, result);
    }
  }
  if (heldState_[t] == hdMissing) return lsTableMissing;
  const TTableSnapshot::TEntry entry = held_[t].Find(yearText);
  if (entry.found) result = entry.result;
  return entry.found ? lsFound : lsNotFound;
}

bool TTables::HeldWithout(TTable table, std::string_view bytes) const {
  const int t = At(table);
  return read_[t] == trHeld && heldState_[t] == hdRead &&
         held_[t].data().find(bytes) == std::string_view::npos;
}

// The tables as the reader looks them up, within one row.
class TTables::TReaderLookup final : public TYearLookup {
 public:
  explicit TReaderLookup(TTables& tables) : tables_(tables) {}
  TLookupStatus Lookup(std::string_view yearText, TResultText& result) override {
    return tables_.Lookup(yearText, result);
  }
  const TEraDays* EraDays() override { return tables_.EraDays(); }
  const TMonthTable* MonthTable() override { return tables_.MonthTable(); }
  bool EraInTables(const TEraDays::TEra& era) override { return tables_.EraInTables(era); }

 private:
  TTables& tables_;
};

const TEraDays* TTables::EraDays() {
  if (eraDaysState_ == edUnread) {
    int error = 0;
    const TEraDays::TLoad load = eraDays_.Load(eraDaysPath_, error);
    eraDaysState_ = load == TEraDays::ldRead ? edRead : edUnusable;
    eraDaysProblem_ = load == TEraDays::ldRead
                          ? ""
                          : horone::EraDaysProblem(load, error, eraDays_.MalformedLine());
    erasChecked_.clear();
  }
  return eraDaysState_ == edRead ? &eraDays_ : nullptr;
}

bool TTables::EraInTables(const TEraDays::TEra& era) {
  for (const auto& [name, held] : erasChecked_)
    if (name == era.name) return held;
  // Every era's first year is an era year of the tables.
  TResultText year;
  const bool held = Lookup(era.name + "1", year) != lsNotFound;
  erasChecked_.emplace_back(era.name, held);
  if (!held && unknownEra_.empty()) {
    unknownEra_ = era.name;
    unknownEraLine_ = era.line;
  }
  return held;
}

const TMonthTable* TTables::MonthTable() {
  if (monthTableState_ == edUnread) {
    int error = 0;
    const TMonthTable::TLoad load = monthTable_.Load(monthTablePath_, error);
    monthTableState_ = load == TMonthTable::TLoad::Read ? edRead : edUnusable;
    monthTableProblem_ = monthTableState_ == edRead
                             ? ""
                             : horone::MonthTableProblem(load, error, monthTable_.MalformedLine());
  }
  return monthTableState_ == edRead ? &monthTable_ : nullptr;
}

TRowOutcome TTables::RowFor(std::string_view text, TReading* reading) {
  error_ = 0;
  rowKeyCount_ = 0;
  inRow_ = read_[At(TTable::Western)] != trHeld || read_[At(TTable::Era)] != trHeld;
  keysExpected_ = false;
  rowText_ = text;
  TResultText result;
  TLookupStatus status = Lookup(text, result);
  if (status == lsNotFound && error_ == 0 && !text.empty()) {
    // The window reads every table as it is for each row, the era days too
    // (the month table, a calendar fact, once per Convert of the rows).
    if (read_[At(TTable::Western)] == trAfresh && read_[At(TTable::Era)] == trAfresh)
      eraDaysState_ = edUnread;
    TReading own;
    TReading& read = reading ? *reading : own;
    TReaderLookup lookup(*this);
    status = ReadYearText(text, lookup, read);
    if (status == lsFound) result = read.year;
    if (error_ != 0 && status != lsTableMissing) status = lsNotFound;
  }
  rowKeyCount_ = 0;
  inRow_ = false;
  return RowOutcome(text, status, result);
}

}  // namespace horone
