#include "Unit2.h"

#include "Application.h"
#include "Fonts.h"
#include "Platform.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  setWindowFlags(kDialogFrameFlags);
  setBackgroundRole(QPalette::Button);
  FitToFont(centralwidget);
  FrameWindow(this, true);
  layout()->activate();
  CentreOnScreen(this);
}
