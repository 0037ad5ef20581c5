#include "Unit2.h"

#include "Application.h"
#include "Fonts.h"
#include "Platform.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  // The program's picture, its double-size form where pixels are halves.
  ProgramIcon->setPixmap(QIcon(QStringLiteral(":/images/horone32.xpm"))
                             .pixmap(ProgramIcon->size(), devicePixelRatio()));
  setWindowFlags(kDialogFrameFlags);
  setBackgroundRole(QPalette::Button);
  FitToFont(centralwidget);
  FrameWindow(this, true);
  layout()->activate();
  CentreOnScreen(this);
}
