#include "Tables.h"

#include <fstream>
#include <new>

#include "TableFile.h"
#include "TableScan.h"

namespace horone {

namespace {

// The line (from 1) of the era days whose era is `name`; 0 when none is.
int LineOf(const std::string& path, const std::string& name) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n)
    if (line.starts_with(name + ",")) return n;
  return 0;
}

}  // namespace

TTables::TTables(std::string_view root, TTableRead read) : read_{read, read} {
  std::string db(root);
  if (!db.empty() && db.back() != '/') db += '/';
  db += "db/";
  paths_[tbWestern] = db + "db1";
  paths_[tbEra] = db + "db2";
  eraDaysPath_ = db + "db3";
  monthTablePath_ = db + "db4";
}

TLookupStatus TTables::Lookup(std::string_view yearText, TResultText& result) {
  error_ = 0;
  return Find(yearText, result);
}

TLookupStatus TTables::Find(std::string_view yearText, TResultText& result) {
  const TTable table = SelectTable(yearText);
  return read_[table] == trHeld ? FindHeld(table, yearText, result)
                                : Scan(table, yearText, result);
}

TLookupStatus TTables::Scan(TTable table, std::string_view yearText, TResultText& result) {
  const TTableFile file(paths_[table]);
  if (!file.IsOpen()) return lsTableMissing;
  TFileSource source = read_[table] == trAfresh ? TFileSource(file.fd()) : TFileSource(file);
  const TLookupStatus status = ScanTable(source, file.Size(), yearText, result);
  if (source.Error() != 0) error_ = source.Error();
  return status;
}

TLookupStatus TTables::FindHeld(TTable table, std::string_view yearText, TResultText& result) {
  if (heldState_[table] == hdUnread) {
    try {
      switch (held_[table].Load(paths_[table], error_)) {
        case TTableSnapshot::ldRead:
          heldState_[table] = hdRead;
          break;
        case TTableSnapshot::ldMissing:
          heldState_[table] = hdMissing;
          break;
        case TTableSnapshot::ldReadError:
          return lsNotFound;
      }
    } catch (const std::bad_alloc&) {
      // Too large for the memory there is: scanned for each lookup.
      read_[table] = trInPlace;
      return Scan(table, yearText, result);
    }
  }
  if (heldState_[table] == hdMissing) return lsTableMissing;
  const TTableSnapshot::TEntry entry = held_[table].Find(yearText);
  if (entry.found) result = entry.result;
  return entry.found ? lsFound : lsNotFound;
}

// The tables as the reader looks them up, within one row.
class TTables::TReaderLookup final : public TYearLookup {
 public:
  explicit TReaderLookup(TTables& tables) : tables_(tables) {}
  TLookupStatus Lookup(std::string_view yearText, TResultText& result) override {
    return tables_.Find(yearText, result);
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
  const bool held = Find(era.name + "1", year) != lsNotFound;
  erasChecked_.emplace_back(era.name, held);
  if (!held && unknownEra_.empty()) {
    unknownEra_ = era.name;
    unknownEraLine_ = LineOf(eraDaysPath_, era.name);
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

TRowOutcome TTables::Convert(std::string_view text, TReading* reading) {
  TResultText result;
  TLookupStatus status = Lookup(text, result);
  if (status == lsNotFound && error_ == 0 && !text.empty()) {
    // The window reads every table as it is for each row, the era days too.
    // The month table, a calendar fact, once per Convert of the rows.
    if (read_[tbWestern] == trAfresh && read_[tbEra] == trAfresh) eraDaysState_ = edUnread;
    TReading own;
    TReading& read = reading ? *reading : own;
    TReaderLookup lookup(*this);
    status = ReadYearText(text, lookup, read);
    if (status == lsFound) result = read.year;
    if (error_ != 0 && status != lsTableMissing) status = lsNotFound;
  }
  return RowOutcome(text, status, result);
}

}  // namespace horone
