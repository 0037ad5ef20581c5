#include "Root.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Tables.h"

namespace horone {

bool FindRoot(const char* dataFromBin, std::string& root, int& error) {
  // Whether dir/db holds a table; false with error when it cannot be told.
  auto holdsTables = [&error](const std::string& dir) {
    const TTables tables(dir);
    for (const TTable table : {TTable::Western, TTable::Era}) {
      struct stat info;
      if (::stat(tables.Path(table).c_str(), &info) == 0) return true;
      if (errno != ENOENT && errno != ENOTDIR) {
        error = errno;
        return false;
      }
    }
    return false;
  };
  error = 0;
  root.clear();
  if (holdsTables("")) return true;
  if (error != 0) return false;
  char exe[4096];
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return true;
  std::string dir(exe, static_cast<std::size_t>(n));
  dir.erase(dir.rfind('/') + 1);
  const std::string installed = dir + dataFromBin + "/";
  if (holdsTables(installed)) root = installed;
  error = 0;  // the installed tables are only the last resort
  return true;
}

}  // namespace horone
