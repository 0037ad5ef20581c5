#include "TableFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace horone {

TTableFile::TTableFile(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) return;
  if (::fstat(fd_, &opened_) != 0 || !S_ISREG(opened_.st_mode)) {
    ::close(fd_);
    fd_ = -1;
  }
}

TTableFile::~TTableFile() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace horone
