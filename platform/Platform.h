// What Qt lacks for the program's windows, one piece per file:
//   TitleBar.h   the Wayland title bar, with only the buttons the flags name
//   FixedSize.h  keeps a window of fixed size at that size
//   Paste.h      TEdit: the paste rule and a bounded text
//   Fonts.h      the face drawn for ＭＳ Ｐゴシック, layouts grown to its lines
// and here what two of them share.
//
// How events flow (one thread, Qt's event loop; the windows are in ui/):
// - Click: a button's clicked or an action's triggered signal runs the
//   window's handler. What a handler throws unwinds to the application's
//   notify(), the standard exception display, and the loop goes on.
// - Key: Qt's shortcut map runs an action's shortcut; a focused field takes
//   its own edit keys first (ShortcutOverride), pastes through TEdit::Paste
//   and lets Del remove a selection only. Esc closes the About box; in the
//   Reset question it answers No. Alt, Alt+letter or F10 give the menu bar
//   the keyboard: the field keeps its selection (TEdit::focusOutEvent) and
//   stays the target of the Edit menu until another control takes the
//   focus.
// - Paste: Ctrl+V, Shift+Insert, the middle button, the field's context
//   menu and the Edit command all end in TEdit::PasteText.
// - Hover: a control's or menu entry's status tip reaches the main window
//   as a QStatusTipEvent and goes to its status bar; tooltips are Qt's.
// - Edit commands' enabled state: recomputed on the fields' selection and
//   text signals, the clipboard's dataChanged and the focus change.
// - Maximise request (a compositor's key): TFixedSize restores the window;
//   on Wayland TTitleBar draws the frame in place of Qt's.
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
