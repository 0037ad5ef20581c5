// Entry: start the application, show the main window, run until it closes.
#include <QEvent>

#include "Application.h"
#include "Unit1.h"

namespace {

// Closing the main window ends the program, even while a message box of
// its own (which has no owner) waits in its loop: every loop is left.
class TQuitOnClose : public QObject {
 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Close)
      QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return false;
  }
};

}  // namespace

int main(int /*argc*/, char** /*argv*/) {
  // The command line is not passed on.
  int argc = 1;
  char name[] = "horone";
  char* argv[] = {name, nullptr};
  TApplication application(argc, argv);
  application.Title = QStringLiteral("ホロネ");
  try {
    Form1 = new TForm1;
    TQuitOnClose quitOnClose;
    Form1->installEventFilter(&quitOnClose);
    Form1->show();
    TApplication::exec();
    Form1->removeEventFilter(&quitOnClose);
  } catch (...) {
    application.HandleException();
  }
  delete Form1;
  return 0;
}
