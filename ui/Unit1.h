// The main window: ten rows of year fields, menu bar, toolbar, status bar.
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

// A message box of the program's own, without owner or icon: every window
// stays usable while it waits in its own loop. Returns the button chosen,
// or NoButton if the loop ended first (program exit). In a Yes/No box, Esc
// and the close button answer No.
QMessageBox::StandardButton AskBox(const QString& caption, const QString& text,
                                   QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton);
