// Baseline for a batch: reads standard input in 64 KiB blocks and writes
// one fixed answer line for each line, through a 64 KiB buffer (the input
// and output a batch cannot avoid).
#include <unistd.h>

#include <cstring>

namespace {
char in[1 << 16], out[1 << 16];
std::size_t used = 0;
constexpr char kAnswer[] = "\xE5\xB9\xB3\xE6\x88\x90\x32\x32\n";  // 平成22

bool Flush() {
  for (std::size_t done = 0; done < used;) {
    const ssize_t put = ::write(STDOUT_FILENO, out + done, used - done);
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  used = 0;
  return true;
}
}  // namespace

int main() {
  for (ssize_t got; (got = ::read(STDIN_FILENO, in, sizeof in)) > 0;) {
    for (const char* p = in; (p = static_cast<const char*>(std::memchr(p, '\n', in + got - p)));
         ++p) {
      if (used + sizeof kAnswer > sizeof out && !Flush()) return 1;
      std::memcpy(out + used, kAnswer, sizeof kAnswer - 1);
      used += sizeof kAnswer - 1;
    }
  }
  return Flush() ? 0 : 1;
}
