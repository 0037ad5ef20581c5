// The About box: program icon, name, version and notes, with one OK button.
#pragma once

#include "Platform.h"
#include "ui_Unit2.h"

class TAboutBox : public TForm, public Ui::TAboutBox {
  Q_OBJECT

 public:
  explicit TAboutBox(TComponent* Owner);
};

extern TAboutBox* AboutBox;
