// horone-convert: converts years from the command line or standard input,
// each input exactly as one row of the window's Convert command.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "Batch.h"

#ifndef HORONE_DATA_FROM_BIN
#define HORONE_DATA_FROM_BIN "../share/horone"
#endif
#ifndef HORONE_VERSION
#error "HORONE_VERSION is the project's version"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: horone-convert [-C DIR] [--dates] [--] [YEAR...]\n"
    "       horone-convert --help | --version\n"
    "Converts each YEAR (or each line of standard input when none is given)\n"
    "between the Western count (2010) and the Japanese era count (平成22),\n"
    "exactly as one row of the window, and prints one line per input: the\n"
    "result, エラー for an input that is not found, and an empty line for an\n"
    "empty input. Input and output are UTF-8; a character that code page 932\n"
    "cannot hold is looked up as '?', as the window does, and table bytes\n"
    "that are not code page 932 are printed as U+FFFD. An input line longer\n"
    "than 1024 bytes is answered エラー without being held whole.\n"
    "\n"
    "A year is read in every form the tables hold (2010, ２０１０, 平成22,\n"
    "H22, 令和元年, 二〇一〇, 曆應2), and also with blanks (平成 22 年), dotted\n"
    "initials (H.22, H22.) and place values (二千十年). A date (平成22年4月1日,\n"
    "2010/4/1, 2010-04-01, R7.4.1), a year and month (2019年4月, R7.4) or a\n"
    "fiscal year (令和7年度, 2025年度) is answered by the year of the other\n"
    "count on that day (1989年1月7日: 昭和64; a year-month at its last day, a\n"
    "fiscal year at the end of its first Western year); with --dates, whole\n"
    "in the other count (昭和64年1月7日, 平成31年4月, 令和7年度). Dates run\n"
    "from 1873-01-01, the first day of the Gregorian calendar in Japan, to\n"
    "2087-12-31; an earlier or impossible date (2019/2/29) is answered エラー.\n"
    "\n"
    "The tables db/db1 and db/db2, and the era days db/db3 that dates need,\n"
    "are read from under DIR with -C DIR; otherwise from ./db when it holds\n"
    "db1 or db2; otherwise from the tables installed with the program\n"
    "(" HORONE_DATA_FROM_BIN "/db beside its bin folder). Each table is read\n"
    "at most once per run, at its first use. Without a readable db/db3,\n"
    "dates are answered エラー and one message on standard error says why.\n"
    "\n"
    "Exit status:\n"
    "  0  every input was converted (or answered エラー)\n"
    "  1  a table is missing: データベースが存在しません！ goes to standard\n"
    "     error after the results of the inputs before it, and later inputs\n"
    "     are not converted\n"
    "  2  wrong usage\n"
    "  3  a table, standard input or ./db could not be read, standard output\n"
    "     could not be written (no space, closed, a broken pipe with SIGPIPE\n"
    "     ignored), or memory ran out; a message goes to standard error. With\n"
    "     SIGPIPE at its default, a broken pipe ends it by that signal.\n";

// Wrong usage: one line naming it, and where to look.
int Misused(const char* what, std::string_view arg) {
  std::fprintf(stderr, "horone-convert: %s '%.*s'\nTry 'horone-convert --help'.\n", what,
               static_cast<int>(arg.size()), arg.data());
  return horone::exUsage;
}

int Print(std::string_view text) {
  horone::TOutput out(STDOUT_FILENO);
  out.Write(text);
  if (out.Flush()) return horone::exOk;
  std::fprintf(stderr, "horone-convert: cannot write standard output: %s\n",
               std::strerror(out.Error()));
  return horone::exFailure;
}

// Memory kept back so that running out of it can still be reported: the
// first allocation that fails frees it and throws (the exception needs a
// little), a later one ends the run at once.
void* reserve = nullptr;
constexpr std::size_t kReserveBytes = std::size_t{256} << 10;

void OutOfMemory() {
  if (reserve != nullptr) {
    std::free(reserve);
    reserve = nullptr;
    throw std::bad_alloc();
  }
  static const char kMessage[] = "horone-convert: out of memory\n";
  [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  ::_exit(horone::exFailure);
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
  std::vector<std::string_view> inputs;
  bool options = true;
  bool dates = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && (arg == "--help" || arg == "-h")) {
      return Print(kUsage);
    } else if (options && arg == "--version") {
      return Print("horone-convert " HORONE_VERSION "\n");
    } else if (options && arg == "--dates") {
      dates = true;
    } else if (options && arg == "-C") {
      if (++i == argc) return Misused("missing directory after", arg);
      root = argv[i];
      rootGiven = true;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      return Misused("unknown option", arg);
    } else {
      options = false;
      inputs.push_back(arg);
    }
  }
  if (!rootGiven) {
    int error = 0;
    if (!horone::FindRoot(HORONE_DATA_FROM_BIN, root, error)) {
      std::fprintf(stderr, "horone-convert: cannot examine ./db: %s\n", std::strerror(error));
      return horone::exFailure;
    }
  }
  horone::TBatch batch(root);
  batch.AnswerDatesWhole(dates);
  if (!inputs.empty()) return batch.ConvertArguments(inputs);
  horone::TInputSource input;
  return batch.ConvertLines(input);
}

}  // namespace

int main(int argc, char** argv) {
  GuardStandardStreams();
  reserve = std::malloc(kReserveBytes);
  std::set_new_handler(OutOfMemory);
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("horone-convert: out of memory\n", stderr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "horone-convert: %s\n", e.what());
  }
  return horone::exFailure;
}
