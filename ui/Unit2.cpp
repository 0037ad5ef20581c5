#include "Unit2.h"

#include <QEvent>
#include <QTimer>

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
  if (parent) parent->window()->installEventFilter(this);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::WindowActivate && isVisible() && isModal() &&
      watched == parentWidget()->window())
    QTimer::singleShot(0, this, [this] {
      if (!isVisible()) return;
      raise();
      activateWindow();
    });
  return QDialog::eventFilter(watched, event);
}
