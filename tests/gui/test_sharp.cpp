// At a device pixel ratio of 2 (run with QT_SCALE_FACTOR=2): the toolbar
// pictures, the window icon and the About box's picture are drawn from
// pictures of twice the size, pixel for pixel, not scaled up and blurred.
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include "GuiTest.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

// `icon` painted into a square of `side` logical pixels at ratio 2.
QImage PaintedAtRatio2(const QIcon& icon, int side) {
  QImage image(2 * side, 2 * side, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(2);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  icon.paint(&painter, QRect(0, 0, side, side));
  painter.end();
  image.setDevicePixelRatio(1);  // compared pixel for pixel
  return image.convertToFormat(QImage::Format_ARGB32);
}

// A picture with each pixel made a square of `factor` pixels (the picture
// as drawn at that ratio, blurred nowhere).
QImage Squares(const QString& picture, int factor) {
  const QImage image(picture);
  return image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation)
      .convertToFormat(QImage::Format_ARGB32);
}

// Whether `picture`'s opaque pixels appear in `shown` at some offset.
bool ShowsAt(const QImage& shown, const QImage& picture) {
  for (int dy = 0; dy + picture.height() <= shown.height(); ++dy)
    for (int dx = 0; dx + picture.width() <= shown.width(); ++dx) {
      bool same = true;
      for (int y = 0; same && y < picture.height(); ++y)
        for (int x = 0; same && x < picture.width(); ++x) {
          const QRgb want = picture.pixel(x, y);
          if (qAlpha(want) == 255 && shown.pixel(dx + x, dy + y) != want) same = false;
        }
      if (same) return true;
    }
  return false;
}

}  // namespace

class TestSharp : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }
  void init() { QVERIFY(OpenMainWindow()); }
  void cleanup() { CloseMainWindow(); }

  void toolbarPictures_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("picture");
    QTest::newRow("ToolButton1") << "ToolButton1" << "exit";
    QTest::newRow("ToolButton3") << "ToolButton3" << "undo";
    QTest::newRow("ToolButton4") << "ToolButton4" << "cut";
    QTest::newRow("ToolButton5") << "ToolButton5" << "copy";
    QTest::newRow("ToolButton6") << "ToolButton6" << "paste";
    QTest::newRow("ToolButton7") << "ToolButton7" << "delete";
    QTest::newRow("ToolButton9") << "ToolButton9" << "about";
  }

  void toolbarPictures() {
    QFETCH(QString, button);
    QFETCH(QString, picture);
    auto* tool = Form1->findChild<QToolButton*>(button);
    QVERIFY(tool);
    QCOMPARE(PaintedAtRatio2(tool->icon(), tool->iconSize().width()),
             Squares(QStringLiteral(":/images/%1.xpm").arg(picture), 2));
    // And as the button draws itself.
    tool->defaultAction()->setEnabled(true);
    QImage shown = tool->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    shown.setDevicePixelRatio(1);
    QVERIFY(ShowsAt(shown, Squares(QStringLiteral(":/images/%1.xpm").arg(picture), 2)));
  }

  // The title bar's 16-pixel icon is the 32-pixel picture.
  void windowIcon() {
    QCOMPARE(PaintedAtRatio2(Form1->windowIcon(), 16),
             Squares(QStringLiteral(":/images/horone32.xpm"), 1));
  }

  void aboutPicture() {
    TAboutBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QImage shown = box.ProgramIcon->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    shown.setDevicePixelRatio(1);
    QCOMPARE(shown.size(), QSize(64, 64));
    QCOMPARE(shown, Squares(QStringLiteral(":/images/horone32.xpm"), 2));
  }
};

HORONE_GUI_TEST_MAIN(TestSharp)
#include "test_sharp.moc"
