// Entry: start the application, show the main window, run until it closes.
#include "Application.h"
#include "Unit1.h"

int main(int /*argc*/, char** /*argv*/) {
  // The command line is not passed on.
  int argc = 1;
  char name[] = "horone";
  char* argv[] = {name, nullptr};
  TApplication application(argc, argv);
  application.Title = QStringLiteral("ホロネ");
  try {
    Form1 = new TForm1;
    Form1->show();
    TApplication::exec();
  } catch (...) {
    application.HandleException();
  }
  delete Form1;
  return 0;
}
