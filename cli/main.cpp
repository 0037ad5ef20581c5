// horone-convert: converts years from the command line or standard input,
// each input exactly as one row of the window's Convert command.

#include <fcntl.h>
#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Batch.h"
#include "Report.h"
#include "Root.h"

#ifndef HORONE_DATA_FROM_BIN
#define HORONE_DATA_FROM_BIN "../share/horone"
#endif
#ifndef HORONE_VERSION
#error "HORONE_VERSION is the project's version"
#endif

namespace {

using horone::Error;

// The summary; the manual page is the full reference.
constexpr const char* kUsage =
    "Usage: horone-convert [OPTION]... [--] [YEAR]...\n"
    "Convert each YEAR, or each line of standard input when none is given,\n"
    "between the Western count (2010) and the Japanese era count (平成22),\n"
    "as one row of the ホロネ window: one answer line for each input, エラー\n"
    "when it is not found. Dates from 645 on (2019/4/30, 元禄15年12月14日) are\n"
    "answered by the year of the other count. Input and output are UTF-8.\n"
    "\n"
    "  -C, --directory=DIR  read the tables from DIR/db\n"
    "      --dates          answer a date, year-month or fiscal year whole\n"
    "  -h, --help           display this help and exit\n"
    "      --version        output version information and exit\n"
    "\n"
    "Without -C, the tables are read from ./db when it holds db1 or db2,\n"
    "otherwise from those installed with the program.\n"
    "\n"
    "Exit status: 0 when every input was answered, 1 when a table is missing,\n"
    "2 for wrong usage, 3 when a table, the input, the output or memory failed.\n"
    "\n"
    "Full documentation: man horone-convert\n";

enum { opVersion = 256, opDates };

// One row for each option; getopt_long takes them in any place before
// "--", operands between them (as GNU tools do).
constexpr option kOptions[] = {
    {"directory", required_argument, nullptr, 'C'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, opVersion},
    {"dates", no_argument, nullptr, opDates},
    {nullptr, 0, nullptr, 0},
};
constexpr const char* kShortOptions = ":C:h";

// The text to print, the status to end with.
int Print(std::string_view text, int status) {
  horone::TOutput out(STDOUT_FILENO);
  out.Write(text);
  if (out.Flush()) return status;
  return Error(horone::exFailure, out.Error(), horone::kCannotWriteOutput);
}

// The help on standard output, or for wrong usage where to find it.
int usage(int status) {
  if (status == horone::exOk) return Print(kUsage, status);
  horone::Hint("Try 'horone-convert --help'.");
  return status;
}

// Memory kept back so that running out of it can still be reported: the
// first allocation that fails frees it; every one throws (the exception
// needs a little; a table too large to hold is then scanned). Without it
// the program does not start: an exception could not be thrown.
void* reserve = nullptr;
constexpr std::size_t kReserveBytes = std::size_t{256} << 10;

void OutOfMemory() {
  std::free(reserve);
  reserve = nullptr;
  throw std::bad_alloc();
}

// A standard stream that is closed is opened on /dev/null the wrong way
// round, so that using it fails and is reported, and no table takes its
// number.
void GuardStandardStreams() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF)
      ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
}

// The batch, once there is one: memory running out is reported after its
// answers so far.
int Run(int argc, char** argv, std::optional<horone::TBatch>& batch) {
  std::string root;
  bool rootGiven = false;
  bool dates = false;
  ::opterr = 0;  // its messages are ours
  for (int option; (option = ::getopt_long(argc, argv, kShortOptions, kOptions, nullptr)) != -1;) {
    const char* const arg = argv[::optind - 1];
    switch (option) {
      case 'C':
        root = ::optarg;
        rootGiven = true;
        break;
      case opDates:
        dates = true;
        break;
      case 'h':
        return usage(horone::exOk);
      case opVersion:
        return Print("horone-convert " HORONE_VERSION "\n", horone::exOk);
      case ':':
        return usage(Error(horone::exUsage, 0, "missing directory after '%s'", arg));
      default:
        if (::optopt != 0) return usage(Error(horone::exUsage, 0, "unknown option '-%c'", ::optopt));
        return usage(Error(horone::exUsage, 0, "unknown option '%s'", arg));
    }
  }
  const std::vector<std::string_view> inputs(argv + ::optind, argv + argc);
  if (!rootGiven) {
    int error = 0;
    if (!horone::FindRoot(HORONE_DATA_FROM_BIN, root, error))
      return Error(horone::exFailure, error, "cannot examine ./db");
  }
  batch.emplace(root);
  batch->AnswerDatesWhole(dates);
  if (!inputs.empty()) return batch->ConvertArguments(inputs);
  horone::TFileSource input(STDIN_FILENO);
  return batch->ConvertLines(input);
}

}  // namespace

int main(int argc, char** argv) {
  GuardStandardStreams();
  reserve = std::malloc(kReserveBytes);
  if (reserve == nullptr) return Error(horone::exFailure, 0, horone::kOutOfMemory);
  std::set_new_handler(OutOfMemory);
  std::optional<horone::TBatch> batch;
  try {
    return Run(argc, argv, batch);
  } catch (const std::bad_alloc&) {
    return batch ? batch->OutOfMemory() : Error(horone::exFailure, 0, horone::kOutOfMemory);
  } catch (const std::exception& e) {
    return Error(horone::exFailure, 0, "%s", e.what());
  }
}
