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

using horone::Say;
using horone::vcNamed;

constexpr const char* kUsage =
    "Usage: horone-convert [-C DIR] [--dates] [--] [YEAR...]\n"
    "       horone-convert --help | --version\n"
    "Converts each YEAR (or each line of standard input when none is given)\n"
    "between the Western count (2010) and the Japanese era count (平成22),\n"
    "exactly as one row of the window, and prints one line per input: the\n"
    "result, エラー for an input that is not found, and an empty line for an\n"
    "empty input. Input and output are UTF-8. A character that code page 932\n"
    "cannot hold is looked up as its compatibility form (Unicode NFKC, from\n"
    "ICU) when code page 932 holds all of that (㋿7 as 令和7), otherwise as\n"
    "'?', as a byte that is not UTF-8 is; an input holding a tag character\n"
    "(U+E0000-E007F), or such a character when ICU cannot be loaded, is\n"
    "answered エラー (with one warning when ICU is missing), as the window\n"
    "does. Table bytes that are not code page 932 are printed as U+FFFD.\n"
    "An input line longer than 1024 bytes is answered エラー without being\n"
    "held whole.\n"
    "\n"
    "  -C, --directory=DIR  read the tables from DIR/db\n"
    "      --dates          answer a date, year-month or fiscal year whole\n"
    "  -h, --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "A year is read in every form the tables hold (2010, ２０１０, 平成22,\n"
    "H22, 令和元年, 二〇一〇, 曆應2), and also with blanks (平成 22 年), dotted\n"
    "initials (H.22, H22.) and place values (二千十年). A date (平成22年4月1日,\n"
    "2010/4/1, 2010-04-01, R7.4.1), a year and month (2019年4月, R7.4) or a\n"
    "fiscal year (令和7年度, 2025年度) is answered by the year of the other\n"
    "count on that day (1989年1月7日: 昭和64; a year-month at its last day, a\n"
    "fiscal year at the end of its first Western year); with --dates, whole\n"
    "in the other count (昭和64年1月7日, 平成31年4月, 令和7年度). Dates run\n"
    "from 645 to 2087-12-31: before 1873 an era date is a day of the\n"
    "lunisolar calendar (天保14年閏9月1日) and a Western date is Julian before\n"
    "1582-10-15 (元禄15年12月14日: 1703). A day that never was (2019/2/29,\n"
    "明治5年12月3日), and a year-month or fiscal year beginning before 1873,\n"
    "is answered エラー.\n"
    "\n"
    "The tables db/db1 and db/db2, the era days db/db3 that dates need and\n"
    "the month table db/db4 that dates before 1873 need,\n"
    "are read from under DIR with -C DIR; otherwise from ./db when it holds\n"
    "db1 or db2; otherwise from the tables installed with the program\n"
    "(" HORONE_DATA_FROM_BIN "/db beside its bin folder). Each table is read\n"
    "at most once per run, at its first use, up to the size it had then; a\n"
    "table too large for memory is scanned for each input instead. Without a\n"
    "readable db/db3, dates are answered エラー and one message on standard\n"
    "error says why.\n"
    "\n"
    "Exit status:\n"
    "  0  every input was converted (or answered エラー)\n"
    "  1  a table is missing: データベースが存在しません！ goes to standard\n"
    "     error after the results of the inputs before it, and later inputs\n"
    "     are not converted\n"
    "  2  wrong usage\n"
    "  3  a table, standard input or ./db could not be read (or a table\n"
    "     changed while it was read), standard output could not be written\n"
    "     (no space, closed, a broken pipe with SIGPIPE ignored), or memory\n"
    "     ran out; a message goes to standard error. With SIGPIPE at its\n"
    "     default, a broken pipe ends it by that signal.\n";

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
  Say(vcNamed, "cannot write standard output: %s", std::strerror(out.Error()));
  return horone::exFailure;
}

// The help on standard output, or for wrong usage where to find it.
int usage(int status) {
  if (status == horone::exOk) return Print(kUsage, status);
  Say(horone::vcBare, "Try 'horone-convert --help'.");
  return status;
}

// Memory kept back so that running out of it can still be reported: the
// first allocation that fails frees it and throws (the exception needs a
// little; a table too large to hold is then scanned), a later one ends
// the run at once.
void* reserve = nullptr;
constexpr std::size_t kReserveBytes = std::size_t{256} << 10;

void OutOfMemory() {
  if (reserve != nullptr) {
    std::free(reserve);
    reserve = nullptr;
    throw std::bad_alloc();
  }
  Say(vcNamed, "out of memory");
  horone::Leave(horone::exFailure);
}

// A standard stream that is closed is opened on /dev/null the wrong way
// round, so that using it fails and is reported, and no table takes its
// number.
void GuardStandardStreams() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF)
      ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
}

int Run(int argc, char** argv) {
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
        Say(vcNamed, "missing directory after '%s'", arg);
        return usage(horone::exUsage);
      default:
        if (::optopt != 0)
          Say(vcNamed, "unknown option '-%c'", ::optopt);
        else
          Say(vcNamed, "unknown option '%s'", arg);
        return usage(horone::exUsage);
    }
  }
  const std::vector<std::string_view> inputs(argv + ::optind, argv + argc);
  if (!rootGiven) {
    int error = 0;
    if (!horone::FindRoot(HORONE_DATA_FROM_BIN, root, error)) {
      Say(vcNamed, "cannot examine ./db: %s", std::strerror(error));
      return horone::exFailure;
    }
  }
  horone::TBatch batch(root);
  batch.AnswerDatesWhole(dates);
  if (!inputs.empty()) return batch.ConvertArguments(inputs);
  horone::TFileSource input(STDIN_FILENO);
  return batch.ConvertLines(input);
}

// Run's status, whatever escapes it reported.
int Guarded(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    Say(vcNamed, "out of memory");
  } catch (const std::exception& e) {
    Say(vcNamed, "%s", e.what());
  }
  return horone::exFailure;
}

}  // namespace

int main(int argc, char** argv) {
  GuardStandardStreams();
  reserve = std::malloc(kReserveBytes);
  std::set_new_handler(OutOfMemory);
  horone::Leave(Guarded(argc, argv));
}
