// The About box: program icon, name, version and notes, with one OK button.
#pragma once

#include <QDialog>

#include "ui_Unit2.h"

class TAboutBox : public QDialog, public Ui::TAboutBox {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

 protected:
  // While the box is open, the window it blocks hands over any activation
  // the window system gives it (a click on it, on sway): the box stays
  // over it and keeps the keyboard.
  bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TAboutBox* AboutBox;
