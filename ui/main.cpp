// Entry: start the application, show the main window, run until it closes.
#include "Platform.h"
#include "Unit1.h"

int main(int /*argc*/, char** /*argv*/) {
  try {
    Application->Initialize();
    Application->Title = QStringLiteral("ホロネ");
    Application->CreateForm(&Form1);
    Application->Run();
  } catch (Exception& exception) {
    Application->ShowException(&exception);
  } catch (...) {
    try {
      throw Exception(QString());
    } catch (Exception& exception) {
      Application->ShowException(&exception);
    }
  }
  return 0;
}
