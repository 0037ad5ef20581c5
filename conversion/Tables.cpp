#include "Tables.h"

#include <new>

#include "TableFile.h"
#include "TableScan.h"

namespace horone {

TTables::TTables(std::string_view root, TTableRead read) : read_{read, read} {
  std::string db(root);
  if (!db.empty() && db.back() != '/') db += '/';
  db += "db/";
  paths_[tbWestern] = db + "db1";
  paths_[tbEra] = db + "db2";
}

TLookupStatus TTables::Lookup(std::string_view yearText, TResultText& result) {
  error_ = 0;
  const TTable table = SelectTable(yearText);
  return read_[table] == trHeld ? FindHeld(table, yearText, result)
                                : Scan(table, yearText, result);
}

TLookupStatus TTables::Scan(TTable table, std::string_view yearText, TResultText& result) {
  const TTableFile file(paths_[table]);
  if (!file.IsOpen()) return lsTableMissing;
  TFileSource source = read_[table] == trAfresh ? TFileSource(file.fd()) : TFileSource(file);
  const TLookupStatus status = ScanTable(source, file.Size(), yearText, result);
  error_ = source.Error();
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

TRowOutcome TTables::Convert(std::string_view yearText) {
  TResultText result;
  const TLookupStatus status = Lookup(yearText, result);
  return RowOutcome(yearText, status, result);
}

}  // namespace horone
