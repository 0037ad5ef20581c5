// The main window: ten rows of year fields, menu bar, toolbar, status bar.
#pragma once

#include "Platform.h"
#include "ui_Unit1.h"

class TForm1 : public TForm, public Ui::TForm1 {
  Q_OBJECT

 public:
  explicit TForm1(TComponent* Owner);

  TApplicationEvents* ApplicationEvents1;

  void StatusBar1Hint(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void HelpContextAction1Execute(TObject* Sender);
};

extern TForm1* Form1;
