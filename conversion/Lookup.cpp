#include "Lookup.h"

#include "TableFile.h"
#include "TableScan.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace horone {

namespace {

constexpr std::string_view kWesternLow = "1596";
constexpr std::string_view kWesternHigh = "2087";
constexpr std::string_view kWideWesternLow = "\x82\x50\x82\x54\x82\x58\x82\x55";   // １５９６
constexpr std::string_view kWideWesternHigh = "\x82\x51\x82\x4F\x82\x57\x82\x56";  // ２０８７

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class TFile {
 public:
  explicit TFile(int fd) : fd_(fd) {}
  ~TFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

TTable SelectTable(std::string_view yearText) {
  // std::string_view orders bytes as unsigned values, a proper prefix first.
  const bool western = (kWesternLow <= yearText && yearText <= kWesternHigh) ||
                       (kWideWesternLow <= yearText && yearText <= kWideWesternHigh);
  return western ? tbWestern : tbEra;
}

const char* TablePath(TTable table) { return table == tbWestern ? "db/db1" : "db/db2"; }

bool CutAfterDigits(std::string_view value, TResultText& result) {
  const auto digit = std::find_if(value.begin(), value.end(), IsDigit);
  if (digit == value.end()) return false;
  const auto runEnd = std::find_if_not(digit, value.end(), IsDigit);
  const std::size_t kept = runEnd - value.begin();
  if (kept > kMaxTextBytes) return false;
  std::memcpy(result.bytes, value.data(), kept);
  result.bytes[kept] = '\0';
  result.length = kept;
  return true;
}

TLookupStatus LookupYear(std::string_view yearText, TResultText& result,
                         std::string_view root, int* readError) {
  std::string path;
  if (!root.empty()) {
    path.assign(root);
    if (path.back() != '/') path += '/';
  }
  path += TablePath(SelectTable(yearText));

  std::size_t size = 0;
  TFile file(OpenTable(path, size));
  if (file.fd() < 0) return lsTableMissing;

  TFileSource source(file.fd());
  const TLookupStatus status = ScanTable(source, size, yearText, result);
  if (readError) *readError = source.Error();
  return status;
}

}  // namespace horone
