// The main window: ten rows of year fields, menu bar, toolbar, status bar.
//
// How events flow (one thread, Qt's event loop):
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
// - Questions (AskBox): a box transient for the main window, not modal,
//   in a loop of its own; the main window goes on taking clicks and keys.
//   The About box is modal: the main window, made active by the window
//   system, hands the activation back to it (TAboutBox).
// - Maximise request (a compositor's key): TFixedSize restores the window;
//   on Wayland TTitleBar draws the frame in place of Qt's.
#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

#include <string>
#include <string_view>

#include "ui_Unit1.h"

class TForm1 : public QMainWindow, public Ui::TForm1 {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  void StatusBar1Hint(const QString& hint);
  void Button1Click();
  void Button2Click();
  void HelpContextAction1Execute();

 protected:
  // Status tips of the controls and menu entries go to StatusBar1.
  bool event(QEvent* event) override;

 private:
  // The field the edit commands act on: the focused one, or the one that
  // had the focus when the menu bar took the keyboard.
  QLineEdit* TargetEdit() const;
  void FocusChanged(QWidget* old, QWidget* now);
  void UpdateEditActions();
  // Widens the fields of every row to the longest date typed and the
  // longest answer in the face in use; the parts right of a field move
  // with it and the window grows.
  void FitRowsToTexts();

  QPointer<QLineEdit> menuTarget_;
  bool clipboardHasText_ = false;
};

extern TForm1* Form1;

// Text to and from the code page 932 bytes of the conversion core, through
// conversion/Cp932: a character code page 932 cannot hold is read as its
// compatibility form where code page 932 holds that, otherwise as "?"; a
// tag character, or one that needs ICU when ICU cannot be loaded, leaves
// a text that is never found (エラー).
QString FromCp932(std::string_view bytes);
std::string ToCp932(const QString& text);

// A message box of the program's own, without icon, transient for `owner`
// (placed over it and kept above it by the window system) but not modal:
// every window stays usable while it waits in its own loop. Returns the
// button chosen, or NoButton if the loop ended first (program exit) or the
// owner was destroyed. In a Yes/No box, Esc and the close button answer No.
QMessageBox::StandardButton AskBox(QWidget* owner, const QString& caption, const QString& text,
                                   QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton);
