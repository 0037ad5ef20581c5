// Ten open + read + close of a file, each read's destination placed at a
// given distance past the file offset's place in its page, for the kernel's
// copy: horone_read_placement FILE [rounds]. Two block schedules: the scan's (a
// first read of 64 KiB and a piece, then twice that, then 256 KiB and a
// piece) and the floor's 1 MiB. Offsets are tried in turn within each
// round; each line is the median over the rounds of ten reads of the file.
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kPiece = 20479;
constexpr std::size_t kArena = std::size_t{4} << 20;

double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// One file read whole: read i of at most sizes[min(i, last)] bytes goes to
// arena + (fileOffset + distance) % page + page, so that its destination
// lies `distance` bytes past the file offset's place in its page.
bool ReadOnce(const char* path, char* arena, const std::vector<std::size_t>& sizes,
              std::size_t distance) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::size_t offset = 0;
  for (std::size_t i = 0;; ++i) {
    const std::size_t n = sizes[std::min(i, sizes.size() - 1)];
    char* dst = arena + kPage + (offset + distance) % kPage;
    const ssize_t got = ::read(fd, dst, n);
    if (got <= 0) break;
    offset += static_cast<std::size_t>(got);
  }
  ::close(fd);
  return offset > 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 31;
  char* arena = static_cast<char*>(
      ::mmap(nullptr, kArena, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  if (arena == MAP_FAILED) return 1;
  std::fill(arena, arena + kArena, 1);  // no page faults in the timed reads
  const std::size_t distances[] = {0, 1, 4, 16, 31, 32, 48, 64, 128, 2048, 4064, 4080, 4095};
  struct TSchedule {
    const char* name;
    std::vector<std::size_t> sizes;
  };
  const TSchedule schedules[] = {
      {"scan", {65536 + kPiece, 2 * (65536 + kPiece), 262144 + kPiece}},
      {"1MiB", {std::size_t{1} << 20}},
  };
  for (const TSchedule& s : schedules) {
    const std::size_t count = std::size(distances);
    std::vector<std::vector<double>> us(count);
    for (int round = 0; round < rounds; ++round) {
      for (std::size_t d = 0; d < count; ++d) {
        const double start = Now();
        for (int row = 0; row < 10; ++row)
          if (!ReadOnce(argv[1], arena, s.sizes, distances[d])) return 1;
        us[d].push_back(Now() - start);
      }
    }
    for (std::size_t d = 0; d < count; ++d) {
      std::sort(us[d].begin(), us[d].end());
      std::printf("%s distance %4zu: %7.1f us (ten reads, median of %d)\n", s.name, distances[d],
                  us[d][us[d].size() / 2], rounds);
    }
  }
  return 0;
}
