// The Reset command on the real TForm1: the confirmation, what Yes and No
// leave behind, typing and a second confirmation while one is open.
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>


#include "GuiTest.h"
#include "Unit1.h"

namespace {

const QString kText = QStringLiteral("すべてのデータをクリアします！よろしいですか？");
const QString kCaption = QStringLiteral("確認");

// The twenty fields as the user sees them.
struct TRows {
  QStringList texts;         // Edit1 .. Edit20
  QList<TColor> colors;      // Edit1 .. Edit20
  QList<QColor> painted;     // the base colour each field paints with

  static TRows Now() {
    TRows rows;
    for (int n = 1; n <= 20; ++n) {
      rows.texts << TextOf(Field(n));
      rows.colors << ColorOf(Field(n));
      rows.painted << Field(n)->palette().color(QPalette::Base);
    }
    return rows;
  }
  static TRows Cleared() {
    TRows rows;
    for (int n = 1; n <= 20; ++n) {
      const TColor color = n % 2 ? clWindow : cl3DLight;
      rows.texts << QString();
      rows.colors << color;
      rows.painted << SystemColor(color);
    }
    return rows;
  }
  TRows With(int field, const QString& text) const {
    TRows rows = *this;
    rows.texts[field - 1] = text;
    return rows;
  }
};

#define COMPARE_ROWS(actual, expected)               \
  do {                                               \
    const TRows a_ = (actual), e_ = (expected);      \
    QCOMPARE(a_.texts, e_.texts);                    \
    QCOMPARE(a_.colors, e_.colors);                  \
    QCOMPARE(a_.painted, e_.painted);                \
  } while (false)

// Types into a field as the user would: click, end of text, then the text
// committed by the input method (kana and kanji as well as digits).
void TypeInto(TEdit* edit, const QString& text) {
  QTest::mouseClick(edit, Qt::LeftButton);
  edit->end(false);
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QApplication::sendEvent(edit, &commit);
}

// Fills rows 1 to 3 by a real Convert: a result, an error mark and a result,
// all on clWindow.
void ConvertSomeRows() {
  TypeInto(Form1->Edit1, QStringLiteral("2010"));
  TypeInto(Form1->Edit3, QStringLiteral("abc"));
  TypeInto(Form1->Edit5, QStringLiteral("平成22"));
  TBoxRecorder none;
  QTest::mouseClick(Form1->Button1, Qt::LeftButton);
  QVERIFY(none.requests.empty());
  QCOMPARE(TextOf(Form1->Edit2), QStringLiteral("平成22"));
  QCOMPARE(TextOf(Form1->Edit4), QStringLiteral("エラー"));
  QCOMPARE(ColorOf(Form1->Edit6), clWindow);
}

void CheckRequest(const TMessageBoxRequest& request) {
  QCOMPARE(request.kind, mkMessage);
  QCOMPARE(request.type, MB_YESNO);
  QCOMPARE(request.text, kText);
  QCOMPARE(request.caption, kCaption);
}

}  // namespace

class TestReset : public QObject {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(window_.Open()); }
  void cleanup() { window_.Close(); }

  // One confirmation, answered; "typed" goes into Edit7 while it is open.
  void answer_data() {
    QTest::addColumn<bool>("converted");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");

    QTest::newRow("Yes after Convert") << true << QString() << IDYES;
    QTest::newRow("Yes with all fields empty") << false << QString() << IDYES;
    QTest::newRow("Yes clears what was typed while asking") << true << "1999" << IDYES;
    QTest::newRow("No after Convert") << true << QString() << IDNO;
    QTest::newRow("No keeps what was typed while asking") << true << "1999" << IDNO;
    QTest::newRow("box not shown") << true << QString() << 0;
  }

  void answer() {
    QFETCH(bool, converted);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    if (converted) ConvertSomeRows();
    if (QTest::currentTestFailed()) return;

    TBoxRecorder boxes(answer);
    TRows atAnswer;
    boxes.onShow = [&](const TMessageBoxRequest&) {
      if (!typed.isEmpty()) TypeInto(Form1->Edit7, typed);
      atAnswer = TRows::Now();
    };
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);

    QCOMPARE(int(boxes.requests.size()), 1);
    CheckRequest(boxes.requests[0]);
    if (answer == IDYES) {
      COMPARE_ROWS(TRows::Now(), TRows::Cleared());
      QTRY_COMPARE(QApplication::focusWidget(), Form1->Edit1);
      QTRY_COMPARE(QApplication::focusWidget(), Form1->Edit1);
    } else {
      if (converted) QCOMPARE(atAnswer.texts[3], QStringLiteral("エラー"));
      if (!typed.isEmpty()) QCOMPARE(atAnswer.texts[6], typed);
      COMPARE_ROWS(TRows::Now(), atAnswer);
      // The focus stays where the click (or the typing) put it.
      QTRY_COMPARE(QApplication::focusWidget(),
                   typed.isEmpty() ? static_cast<QWidget*>(Form1->Button2) : Form1->Edit7);
    }
    QCOMPARE(TextOf(Form1->Edit1).isEmpty(), answer == IDYES || !converted);
  }

  // Inputs first, then each result field's colour before its text, row by row.
  void clearingOrder() {
    ConvertSomeRows();
    for (int n = 7; n <= 19; n += 2) TypeInto(Field(n), QStringLiteral("x"));
    for (int n = 8; n <= 20; n += 2) {  // shown, so that every step changes something
      Field(n)->SetBaseRole(ColorRole(clWindow));
      Field(n)->setText(QStringLiteral("y"));
    }
    QStringList steps;
    struct TPaletteWatch : QObject {
      QStringList* steps;
      bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange) {
          auto* edit = static_cast<TEdit*>(watched);
          *steps << watched->objectName() + u':' + (ColorOf(edit) == cl3DLight ? u'L' : u'?');
        }
        return false;
      }
    } watch;
    watch.steps = &steps;
    for (int n = 1; n <= 20; ++n) {
      TEdit* edit = Field(n);
      edit->installEventFilter(&watch);
      connect(edit, &QLineEdit::textChanged, &watch, [&steps, edit](const QString& text) {
        steps << edit->objectName() + u'=' + text;
      });
    }
    TBoxRecorder boxes(IDYES);
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);

    QStringList expected;
    for (int n = 1; n <= 19; n += 2) expected << QStringLiteral("Edit%1=").arg(n);
    for (int n = 2; n <= 20; n += 2)
      expected << QStringLiteral("Edit%1:L").arg(n) << QStringLiteral("Edit%1=").arg(n);
    QCOMPARE(steps, expected);
  }

  // A second click on Reset while the first confirmation is open opens a
  // second one inside it; each answer acts on the fields as they are then.
  void nested_data() {
    QTest::addColumn<int>("inner");
    QTest::addColumn<int>("outer");
    QTest::newRow("inner Yes, outer Yes") << IDYES << IDYES;
    QTest::newRow("inner Yes, outer No") << IDYES << IDNO;
    QTest::newRow("inner No, outer Yes") << IDNO << IDYES;
    QTest::newRow("inner No, outer No") << IDNO << IDNO;
  }

  void nested() {
    QFETCH(int, inner);
    QFETCH(int, outer);
    ConvertSomeRows();
    if (QTest::currentTestFailed()) return;
    const TRows start = TRows::Now();

    int depth = 0;
    TRows afterInner;
    TRows beforeOuterAnswer;
    TBoxRecorder boxes;
    boxes.answerBy = [&](const TMessageBoxRequest& request) -> int {
      CheckRequest(request);
      ++depth;
      if (depth == 1) {
        // The user clicks Reset again (the main window is not blocked).
        ClickInWindow(Form1->Button2);
        afterInner = TRows::Now();
        TypeInto(Form1->Edit9, QStringLiteral("1868"));
        beforeOuterAnswer = TRows::Now();
        return outer;
      }
      TypeInto(Form1->Edit7, QStringLiteral("1999"));
      return inner;
    };
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);

    QCOMPARE(depth, 2);
    const TRows innerExpected =
        inner == IDYES ? TRows::Cleared() : start.With(7, QStringLiteral("1999"));
    COMPARE_ROWS(afterInner, innerExpected);
    COMPARE_ROWS(beforeOuterAnswer, innerExpected.With(9, QStringLiteral("1868")));
    COMPARE_ROWS(TRows::Now(), outer == IDYES ? TRows::Cleared() : beforeOuterAnswer);
    if (outer == IDYES) QTRY_COMPARE(QApplication::focusWidget(), Form1->Edit1);
  }

  // The real box: Yes/No without icon, Yes the default, transient for the
  // main window and over it, and the main window usable while it waits;
  // Esc and the close button answer No.
  void realConfirmation() {
    ConvertSomeRows();
    if (QTest::currentTestFailed()) return;

    bool seen = false;
    QTimer answer;
    answer.setSingleShot(true);
    connect(&answer, &QTimer::timeout, this, [&] {
      QMessageBox* box = OpenBox();
      if (!box) return;
      seen = true;
      // Never leave the box waiting, whatever fails below.
      const auto answerNo = qScopeGuard([box] {
        if (box->isVisible()) box->button(QMessageBox::No)->click();
      });
      QCOMPARE(box->windowTitle(), kCaption);
      QCOMPARE(box->text(), kText);
      QCOMPARE(box->icon(), QMessageBox::NoIcon);
      QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
      QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
      QVERIFY(!QApplication::activeModalWidget());
      QCOMPARE(box->windowModality(), Qt::NonModal);
      // Transient for the main window, and placed over it where it was moved.
      QCOMPARE(box->windowHandle()->transientParent(), Form1->windowHandle());
      QVERIFY2(Form1->frameGeometry().contains(box->frameGeometry().center()),
               qPrintable(QStringLiteral("box at %1,%2").arg(box->x()).arg(box->y())));

      // The main window takes clicks and keys meanwhile.
      ClickInWindow(Form1->Edit11);
      for (const QChar c : QStringLiteral("1999"))
        QTest::keyClick(Form1->windowHandle(), c.toLatin1());
      QCOMPARE(TextOf(Form1->Edit11), QStringLiteral("1999"));

      QCOMPARE(box->escapeButton(), box->button(QMessageBox::No));
      QTest::keyClick(box->windowHandle(), Qt::Key_Return);  // Yes
      QVERIFY(!box->isVisible());
    });
    answer.start(0);
    Form1->move(20, 30);  // away from the screen's centre
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);

    QVERIFY(seen);
    COMPARE_ROWS(TRows::Now(), TRows::Cleared());
    QTRY_COMPARE(QApplication::focusWidget(), Form1->Edit1);
  }

 private:
  TWindowOverTables window_;
};

HORONE_GUI_TEST_MAIN(TestReset)
#include "test_reset.moc"
