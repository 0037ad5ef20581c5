// How horone-convert ends: its exit statuses, its messages on standard
// error and the one way out of the process.
#pragma once

namespace horone {

enum TExit { exOk = 0, exTableMissing = 1, exUsage = 2, exFailure = 3 };

enum TVoice {
  vcNamed,  // "horone-convert: " and the message
  vcBare,   // the message alone: the window's own, or a hint after a named one
};

// Writes one message and its line end to standard error in one write,
// without allocating (it also reports running out of memory). `format`
// is printf's.
[[gnu::format(printf, 2, 3)]] void Say(TVoice voice, const char* format, ...);

// Ends the process with the status.
[[noreturn]] void Leave(int status);

}  // namespace horone
