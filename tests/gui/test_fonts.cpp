// The face drawn for ＭＳ Ｐゴシック in the real windows: full-width digits
// visibly wider than half-width ones, 12-pixel characters, every text inside
// its control, a date typed and the longest answer shown whole. Run once
// with the fonts installed (VL PGothic preferred) and with each of VL
// PGothic, IPAexGothic and Noto Sans CJK JP as the only Japanese face
// (HORONE_TEST_FACE, chosen by a fontconfig file), at 100 % and at 200 %
// (QT_SCALE_FACTOR=2); skipped where that face is not installed.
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

// The window's size as laid out for VL PGothic's 12-pixel lines.
constexpr int kDesignWidth = 396;
constexpr int kDesignHeight = 435;

// The caret's rectangle, as the input method is told.
QRect CaretRect(const QLineEdit* edit) {
  return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
}

// Where the caret stands at the start of an empty field: where the text
// starts when nothing is scrolled out.
int TextStart(TEdit* edit) {
  const QString text = edit->text();
  edit->clear();
  edit->grab();
  const int start = CaretRect(edit).left();
  edit->setText(text);
  return start;
}

// `text` in the field shows whole: its advance width and the caret after it
// fit the text area, and with the caret at the end nothing is scrolled out
// on the left.
void CheckShownWhole(TEdit* edit, const QString& text) {
  const int start = TextStart(edit);
  edit->setText(text);
  edit->end(false);
  edit->grab();  // painted: scrolled as far as the caret needs
  const QRect area = edit->TextArea();
  const int advance = edit->fontMetrics().horizontalAdvance(text);
  QVERIFY2(advance + 1 <= area.width(),
           qPrintable(QStringLiteral("%1 %2: %3 in %4").arg(edit->objectName(), text)
                          .arg(advance).arg(area.width())));
  QVERIFY2(area.left() >= 0 && area.right() < edit->width(), qPrintable(edit->objectName()));
  // Where the first character stands as painted with the caret at the end.
  edit->setCursorPosition(0);
  QVERIFY2(CaretRect(edit).left() == start,
           qPrintable(QStringLiteral("%1 %2: scrolled by %3 px").arg(edit->objectName(), text)
                          .arg(start - CaretRect(edit).left())));
  edit->clear();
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
    const QRect area = edit->TextArea();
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
    // The longest status-bar hints fit across the bar.
    for (const QString& hint : {Form1->Button1->statusTip(), Form1->Edit1->statusTip()}) {
      const int needed = Form1->StatusBar1->fontMetrics().horizontalAdvance(hint);
      QVERIFY2(needed < Form1->StatusBar1->contentsRect().width(),
               qPrintable(QStringLiteral("%1 in %2").arg(needed)
                              .arg(Form1->StatusBar1->contentsRect().width())));
    }
  }

  // Dates typed into a row and the longest answers show whole, in every
  // row's fields.
  void datesAndAnswersShowWhole() {
    for (int row = 1; row <= 10; ++row) {
      for (const QString date :
           {QStringLiteral("令和10年12月31日"), QStringLiteral("平成二十二年四月一日")})
        CheckShownWhole(Field(2 * row - 1), date);
      for (const QString answer : {QStringLiteral("天平宝字9"), QStringLiteral("エラー")})
        CheckShownWhole(Field(2 * row), answer);
      if (QTest::currentTestFailed()) return;
    }
    // Typed key by key into row 1 as well.
    const int start = TextStart(Form1->Edit1);
    QTest::mouseClick(Form1->Edit1, Qt::LeftButton);
    for (const QChar c : QStringLiteral("令和10年12月31日"))
      QTest::sendKeyEvent(QTest::Click, Form1->Edit1, Qt::Key_unknown, QString(c), Qt::NoModifier);
    Form1->Edit1->grab();
    Form1->Edit1->setCursorPosition(0);
    QCOMPARE(CaretRect(Form1->Edit1).left(), start);
  }

  // The window grows with the face's lines: its own height under VL
  // PGothic, taller under a face of taller lines; wider by what the fields
  // need, with the row's parts in their order and spacing; fixed either
  // way.
  void windowGrowsWithTheLines() {
    const QSize size = Form1->centralWidget()->size();
    const int inputGrowth = Form1->Edit1->width() - 60;
    const int resultGrowth = Form1->Edit2->width() - 60;
    QVERIFY2(inputGrowth > 0 && resultGrowth >= 0,
             qPrintable(QStringLiteral("%1 %2").arg(inputGrowth).arg(resultGrowth)));
    QCOMPARE(size.width(), kDesignWidth + inputGrowth + resultGrowth);
    if (ExpectedFace() == u"VL PGothic")
      QCOMPARE(size.height(), kDesignHeight);
    else
      QVERIFY2(size.height() > kDesignHeight, qPrintable(QString::number(size.height())));
    QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
    // Rows stay in order, each below the last, their parts left to right
    // with the design's gaps.
    for (int row = 1; row <= 10; ++row) {
      QList<QLabel*> labels;  // 変換前：, 年 ⇒ 変換後：, 年
      for (int n = 3 * row - 2; n <= 3 * row; ++n)
        labels << Form1->findChild<QLabel*>(QStringLiteral("Label%1").arg(n));
      TEdit* input = Field(2 * row - 1);
      TEdit* result = Field(2 * row);
      QCOMPARE(labels[0]->x(), 24);
      QCOMPARE(input->x(), 76);
      QCOMPARE(labels[1]->x() - (input->x() + input->width()), 4);
      QCOMPARE(result->x() - labels[1]->x(), 124);
      QCOMPARE(labels[2]->x() - (result->x() + result->width()), 4);
      QCOMPARE(input->width(), Form1->Edit1->width());
      QCOMPARE(result->width(), Form1->Edit2->width());
      if (row > 1) QVERIFY(input->y() >= Field(2 * row - 3)->geometry().bottom());
    }
    // The box keeps its margins, the buttons its right edge.
    const QRect box = Form1->GroupBox1->geometry();
    QCOMPARE(box.left(), 16);
    QCOMPARE(size.width() - (box.right() + 1), 16);
    QCOMPARE(Form1->Button2->geometry().right(), box.right());
    QCOMPARE(Form1->Button2->x() - Form1->Button1->x(), 85);
    QVERIFY(Form1->Label3->geometry().right() < box.right());
    QCOMPARE(Form1->StatusBar1->width(), size.width());
    QCOMPARE(Form1->ToolBar1->width(), size.width());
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
