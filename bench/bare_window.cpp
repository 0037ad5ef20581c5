// Baseline for start-up and memory: an empty Qt main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("bare-window");
  window.resize(396, 480);
  window.show();
  return app.exec();
}
