// The About box: program icon, name, version and notes, with one OK button.
#pragma once

#include <QDialog>

#include "ui_Unit2.h"

class TAboutBox : public QDialog, public Ui::TAboutBox {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);
};

extern TAboutBox* AboutBox;
