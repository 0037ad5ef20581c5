// Second baseline: the empty main window with one line of Japanese text,
// so that the font system's start-up is paid as in any window with text.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("bare-label-window");
  window.setCentralWidget(new QLabel(QStringLiteral("変換前テキストボックスに、西暦年")));
  window.resize(396, 480);
  window.show();
  return app.exec();
}
