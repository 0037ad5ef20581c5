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
    "Usage: horone-convert [-C DIR] [--] [YEAR...]\n"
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
    "The tables db/db1 and db/db2 are read from under DIR with -C DIR;\n"
    "otherwise from ./db when it holds db1 or db2; otherwise from the tables\n"
    "installed with the program (" HORONE_DATA_FROM_BIN "/db beside its bin\n"
    "folder). Each table is read at most once per run, at its first use.\n"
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
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && (arg == "--help" || arg == "-h")) {
      return Print(kUsage);
    } else if (options && arg == "--version") {
      return Print("horone-convert " HORONE_VERSION "\n");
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
