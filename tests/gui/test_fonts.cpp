// The face drawn for ＭＳ Ｐゴシック in the real windows: full-width digits
// visibly wider than half-width ones, 12-pixel characters, every text inside
// its control. Run once with the fonts installed (VL PGothic preferred) and
// once with each of VL PGothic, IPAexGothic and Noto Sans CJK JP as the only
// Japanese face (HORONE_TEST_FACE, chosen by a fontconfig file); skipped
// where that face is not installed.
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include "GuiTest.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

const QStringList kJapaneseFaces = {QStringLiteral("VL PGothic"), QStringLiteral("IPAexGothic"),
                                    QStringLiteral("Noto Sans CJK JP")};

// The face the windows should draw with.
QString ExpectedFace() {
  const QString only = qEnvironmentVariable("HORONE_TEST_FACE");
  return only.isEmpty() ? QStringLiteral("VL PGothic") : only;
}

// A field's text area: inside the frame and Qt's margins.
QRect TextArea(const QLineEdit* edit) {
  return edit->rect().adjusted(4, 2, -4, -2);
}

// Every label, button, field and status bar text of the window fits inside
// its control.
void CheckNothingClipped(QWidget* window) {
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (label->text().isEmpty()) continue;
    const QRect room = label->contentsRect();
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = label->fontMetrics().boundingRect(room, flags, label->text());
    QVERIFY2(room.contains(needed),
             qPrintable(QStringLiteral("%1: %2x%3 in %4x%5").arg(label->objectName())
                            .arg(needed.width()).arg(needed.height())
                            .arg(room.width()).arg(room.height())));
  }
  for (QPushButton* button : window->findChildren<QPushButton*>()) {
    const QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    QVERIFY2(needed.width() < button->width() && needed.height() < button->height(),
             qPrintable(button->objectName()));
  }
  for (TEdit* edit : window->findChildren<TEdit*>()) {
    const QRect area = TextArea(edit);
    const QFontMetrics metrics = edit->fontMetrics();
    QVERIFY2(metrics.height() <= area.height(),
             qPrintable(QStringLiteral("%1: %2 in %3").arg(edit->objectName())
                            .arg(metrics.height()).arg(area.height())));
    // The longest year text of the tables, full width.
    QVERIFY2(metrics.horizontalAdvance(QStringLiteral("平成２２")) <= area.width(),
             qPrintable(edit->objectName()));
  }
  for (QStatusBar* bar : window->findChildren<QStatusBar*>())
    QVERIFY2(bar->fontMetrics().height() <= bar->contentsRect().height(),
             qPrintable(bar->objectName()));
}

}  // namespace

class TestFonts : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const QStringList families = QFontDatabase::families();
    if (!families.contains(ExpectedFace()))
      QSKIP(qPrintable(ExpectedFace() + QStringLiteral(" is not installed")));
    // With one face chosen, no other Japanese face is there to stand in.
    if (!qEnvironmentVariableIsEmpty("HORONE_TEST_FACE"))
      for (const QString& face : kJapaneseFaces)
        QCOMPARE(families.contains(face), face == ExpectedFace());
  }
  void init() { QVERIFY(OpenMainWindow()); }
  void cleanup() { CloseMainWindow(); }

  void fullWidthDigitsLookFullWidth() {
    for (QWidget* widget : QList<QWidget*>{Form1->Label31, Form1->Edit1, Form1->Edit2}) {
      const QFontInfo face(widget->font());
      QCOMPARE(face.family(), ExpectedFace());
      QCOMPARE(face.pixelSize(), 12);
      const QFontMetrics metrics = widget->fontMetrics();
      const int half = metrics.horizontalAdvance(QStringLiteral("2010"));
      const int full = metrics.horizontalAdvance(QStringLiteral("２０１０"));
      QVERIFY2(full >= half * 3 / 2, qPrintable(QStringLiteral("%1 vs %2").arg(full).arg(half)));
    }
  }

  void nothingClippedInTheMainWindow() {
    Form1->Edit1->setText(QStringLiteral("平成２２"));
    Form1->StatusBar1->showMessage(QStringLiteral("変換処理を行う（最大で10項目の一括変換が可能）"));
    CheckNothingClipped(Form1);
  }

  // The window grows with the face's lines: its own size under VL PGothic,
  // taller (never narrower) under a face of taller lines, fixed either way.
  void windowGrowsWithTheLines() {
    const QSize size = Form1->centralWidget()->size();
    QCOMPARE(size.width(), 396);
    if (ExpectedFace() == u"VL PGothic")
      QCOMPARE(size.height(), 435);
    else
      QVERIFY2(size.height() > 435, qPrintable(QString::number(size.height())));
    QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
    // Rows stay in order, each below the last.
    for (int row = 2; row <= 10; ++row)
      QVERIFY(Field(2 * row - 1)->y() >= Field(2 * row - 3)->geometry().bottom());
  }

  void nothingClippedInTheAboutBox() {
    TAboutBox box(nullptr);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    CheckNothingClipped(&box);
  }
};

HORONE_GUI_TEST_MAIN(TestFonts)
#include "test_fonts.moc"
