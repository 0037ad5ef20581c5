// horone-convert: converts years from the command line or standard input,
// each input exactly as one row of the window's Convert command.

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Convert.h"

namespace {

constexpr const char* kUsage =
    "Usage: horone-convert [-C DIR] [--] [YEAR...]\n"
    "Converts each YEAR (or each line of standard input when none is given)\n"
    "between the Western count (2010) and the Japanese era count (平成22),\n"
    "looking it up in db/db1 and db/db2 under the working directory, or under\n"
    "DIR with -C DIR. Prints one line per input: the result, エラー for an\n"
    "input that is not found (or cannot be written in code page 932), and an\n"
    "empty line for an empty input. If a table is missing it prints\n"
    "データベースが存在しません！ to standard error and exits with status 1\n"
    "without converting later inputs. Input and output are UTF-8.\n";

// UTF-8 to code page 932; nothing when the text cannot be written in it.
std::optional<QByteArray> ToCp932(std::string_view utf8) {
  QStringEncoder encoder("CP932", QStringConverter::Flag::Stateless);
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  QByteArray bytes = encoder(text);
  if (encoder.hasError()) return std::nullopt;
  return bytes;
}

std::string ToUtf8(std::string_view cp932) {
  QStringDecoder decoder("CP932", QStringConverter::Flag::Stateless);
  const QString text = decoder(QByteArrayView(cp932.data(), static_cast<qsizetype>(cp932.size())));
  return text.toUtf8().toStdString();
}

// Converts one input and prints its line; false when a table is missing.
bool ConvertOne(std::string_view input, const std::string& root, const std::string& errorMark) {
  const std::optional<QByteArray> yearText = ToCp932(input);
  if (!yearText) {
    std::fputs((errorMark + "\n").c_str(), stdout);
    return true;
  }
  const horone::TRowOutcome outcome =
      horone::ConvertRow(std::string_view(yearText->constData(), yearText->size()), root);
  if (outcome.status == horone::lsTableMissing) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", ToUtf8(horone::kTableMissingText).c_str());
    return false;
  }
  const std::string line = outcome.shown ? ToUtf8(outcome.text.view()) : std::string();
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string root;
  std::vector<std::string_view> inputs;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && (arg == "--help" || arg == "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (options && arg == "-C") {
      if (++i == argc) {
        std::fputs("horone-convert: -C needs a directory\n", stderr);
        return 2;
      }
      root = argv[i];
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "horone-convert: unknown option %s\n%s", argv[i], kUsage);
      return 2;
    } else {
      options = false;
      inputs.push_back(arg);
    }
  }

  const std::string errorMark = ToUtf8(horone::kErrorMark);
  if (!inputs.empty()) {
    for (const std::string_view input : inputs)
      if (!ConvertOne(input, root, errorMark)) return 1;
    return 0;
  }

  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!ConvertOne(line, root, errorMark)) return 1;
  }
  return 0;
}
