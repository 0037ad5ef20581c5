// Opening a conversion table for reading.
#pragma once

#include <sys/stat.h>

#include <string>

namespace horone {

// A table opened read-only without waiting on it (a FIFO without a writer
// would block open()); only a regular file counts as a table. Closed when
// it goes.
class TTableFile {
 public:
  explicit TTableFile(const std::string& path);
  ~TTableFile();
  TTableFile(const TTableFile&) = delete;
  TTableFile& operator=(const TTableFile&) = delete;

  // False when the path is missing, unreadable, or names a folder, FIFO,
  // device or socket.
  bool IsOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // Its status when it was opened.
  const struct stat& Opened() const { return opened_; }
  std::size_t Size() const { return static_cast<std::size_t>(opened_.st_size); }

 private:
  int fd_ = -1;
  struct stat opened_ = {};
};

}  // namespace horone
