// Only regular files are tables: a FIFO, a device, a socket or a folder is
// a missing table at once (horone-convert opens its tables the same way).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "Lookup.h"
#include "TableDir.h"

namespace horone {
namespace {

using testing::TTableDir;
namespace fs = std::filesystem;

struct OddTable {
  const char* name;
  std::function<void(const fs::path&)> make;  // makes db/db2 at the path
};

TEST(OpenTable, OnlyRegularFilesAreTables) {
  const OddTable cases[] = {
      {"FIFO without a writer", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"link to /dev/null", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"dangling link", [](const fs::path& p) { fs::create_symlink("nowhere", p); }},
      {"socket", [](const fs::path& p) {
         const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         ASSERT_LT(p.native().size(), sizeof address.sun_path);
         std::strcpy(address.sun_path, p.c_str());
         ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         ::close(s);
       }},
  };
  for (const OddTable& c : cases) {
    SCOPED_TRACE(c.name);
    TTableDir dir;
    dir.Write("db1", "2010,H22\n");
    c.make(dir.path() / "db" / "db2");
    TResultText r;
    // Each would block or run for ever if opened as a file and read.
    EXPECT_EQ(LookupYear("H22", r, dir.root()), lsTableMissing);
    EXPECT_EQ(LookupYear("", r, dir.root()), lsTableMissing);
    EXPECT_EQ(LookupYear("2010", r, dir.root()), lsFound);
  }
}

TEST(OpenTable, LinkToRegularFileIsATable) {
  TTableDir dir;
  dir.Write("db1", "2010,H22\n");
  fs::create_symlink(dir.path() / "db" / "db1", dir.path() / "db" / "db2");
  TResultText r;
  EXPECT_EQ(LookupYear("H22", r, dir.root()), lsNotFound);  // the last token holds the LF
  EXPECT_EQ(LookupYear("H", r, dir.root()), lsNotFound);
  EXPECT_EQ(LookupYear("2011", r, dir.root()), lsNotFound);
}

}  // namespace
}  // namespace horone
