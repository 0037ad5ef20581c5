// The program's own title bar (drawn on Wayland, tried here headless): the
// highlight colours while its window is the active one, grey ones while
// another window is, and back again.
#include <QImage>
#include <QWidget>

#include "GuiTest.h"
#include "TitleBar.h"

namespace {

// A bare stretch of the bar: left of the icon, in the padding.
QRgb FaceAsDrawn(TTitleBar* bar) { return bar->grab().toImage().pixel(1, 1); }

// Whether `color` is drawn in the bar's left half (icon and title).
bool DrawsColor(TTitleBar* bar, QColor color) {
  const QImage image = bar->grab().toImage();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width() / 2; ++x)
      if (image.pixel(x, y) == color.rgb()) return true;
  return false;
}

bool Activate(QWidget* window) {
  window->activateWindow();
  return QTest::qWaitForWindowActive(window);
}

}  // namespace

class TestTitleBar : public QObject {
  Q_OBJECT

 private slots:
  void activeAndInactive() {
    QWidget window;
    window.setWindowTitle(QStringLiteral("ホロネ"));
    window.resize(300, 100);
    auto* bar = new TTitleBar(&window);
    QWidget other;
    other.resize(100, 100);
    window.show();
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(QTest::qWaitForWindowExposed(&other));

    const QPalette palette = bar->palette();
    QVERIFY(Activate(&window));
    const QRgb active = FaceAsDrawn(bar);
    QCOMPARE(active, palette.color(QPalette::Active, QPalette::Highlight).rgb());
    QCOMPARE(bar->Face().rgb(), active);
    QVERIFY(DrawsColor(bar, bar->TitleColor()));

    QVERIFY(Activate(&other));
    QVERIFY(!window.isActiveWindow());
    const QRgb inactive = FaceAsDrawn(bar);
    QVERIFY(inactive != active);
    QCOMPARE(bar->Face().rgb(), inactive);
    QVERIFY(DrawsColor(bar, bar->TitleColor()));

    // No window active (a click on the desktop): inactive as well.
    QApplication::setActiveWindow(nullptr);
    QCOMPARE(FaceAsDrawn(bar), inactive);

    QVERIFY(Activate(&window));
    QCOMPARE(FaceAsDrawn(bar), active);
  }
};

HORONE_GUI_TEST_MAIN(TestTitleBar)
#include "test_titlebar.moc"
