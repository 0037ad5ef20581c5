// Message boxes: the system box without owner and the one place that shows
// every box of the program.
#pragma once

#include <QString>

#include <functional>

class QWidget;

constexpr unsigned MB_OK = 0x00000000;
constexpr unsigned MB_YESNO = 0x00000004;

constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a box with the code page 932 text and caption and the buttons of
// `type` (MB_OK or MB_YESNO), no icon, the first button the default. It has
// no owner (pass nullptr): every window stays usable while it runs its own
// loop, and it returns the answer (IDOK, IDYES, IDNO) once it is closed.
// A Yes/No box cannot be cancelled by Esc or its close button. Returns 0 if
// the loop is ended (program exit) before an answer.
int MessageBoxA(QWidget* owner, const char* text, const char* caption, unsigned type);

enum TMessageBoxKind {
  mkMessage,    // MessageBoxA: no icon, not modal
  mkException,  // the standard exception display: error icon, OK, modal
};

struct TMessageBoxRequest {
  TMessageBoxKind kind = mkMessage;
  QString text;
  QString caption;
  unsigned type = MB_OK;
};

// Answers a box instead of showing it; returns IDOK, IDYES or IDNO.
using TMessageBoxHook = std::function<int(const TMessageBoxRequest&)>;

// Installs the hook (an empty one shows real boxes again); returns the
// previous one.
TMessageBoxHook SetMessageBoxHook(TMessageBoxHook hook);

// Shows a box, or hands it to the hook if one is set.
int ShowMessageBox(const TMessageBoxRequest& request);
