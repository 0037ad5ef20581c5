// What Qt lacks for the program's windows, one piece per file:
//   TitleBar.h   the Wayland title bar, with only the buttons the flags name
//   FixedSize.h  keeps a window of fixed size at that size
//   Fonts.h      the face drawn for ＭＳ Ｐゴシック, layouts grown to its lines
// and here what the first two share.
#pragma once

#include <Qt>

class QWidget;

// True when the windows are Wayland surfaces.
bool IsWayland();

// The frame flags of a dialog or message box: title and close button only.
constexpr Qt::WindowFlags kDialogFrameFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowCloseButtonHint;

// Gives a top-level window the frame its flags ask for: on Wayland a title
// bar of the program's own; for a window of fixed size a TFixedSize.
void FrameWindow(QWidget* window, bool fixedSize);
