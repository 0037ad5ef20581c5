// The real message boxes: buttons, default, Esc and close, and whether the
// main window stays usable while one is open.
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>


#include "GuiTest.h"
#include "Unit1.h"

namespace {

// What the test saw while the box was open.
struct TSeen {
  bool found = false;
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QList<QMessageBox::StandardButton> buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  bool modal = false;
  QWindow* transientParent = nullptr;
  QString typedMeanwhile;

  void Record(QMessageBox* box) {
    found = true;
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    for (QAbstractButton* button : box->buttons()) buttons << box->standardButton(button);
    defaultButton = box->standardButton(box->defaultButton());
    transientParent = box->windowHandle()->transientParent();
  }
};

enum TAnswerBy { abEnter, abClickNo, abEsc, abClose };

}  // namespace

class TestMessageBox : public QObject {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(window_.Open(QString(), QString())); }
  void cleanup() { window_.Close(); }

  void systemBox_data() {
    QTest::addColumn<unsigned>("type");
    QTest::addColumn<int>("answerBy");
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes/No, Enter answers Yes") << MB_YESNO << int(abEnter) << IDYES;
    QTest::newRow("Yes/No, No clicked") << MB_YESNO << int(abClickNo) << IDNO;
    QTest::newRow("Yes/No, Esc answers No") << MB_YESNO << int(abEsc) << IDNO;
    QTest::newRow("Yes/No, close button answers No") << MB_YESNO << int(abClose) << IDNO;
    QTest::newRow("OK, Enter") << MB_OK << int(abEnter) << IDOK;
    QTest::newRow("OK, Esc") << MB_OK << int(abEsc) << IDOK;
    QTest::newRow("OK, close button") << MB_OK << int(abClose) << IDOK;
  }

  void systemBox() {
    QFETCH(unsigned, type);
    QFETCH(int, answerBy);
    QFETCH(int, answer);
    TSeen seen;
    QTimer::singleShot(0, [&] {
      QMessageBox* box = OpenBox();
      if (!box) return;
      seen.Record(box);
      seen.modal = QApplication::activeModalWidget() != nullptr;
      // The main window goes on working meanwhile.
      Form1->Edit1->setFocus();
      QTest::keyClicks(Form1->Edit1, "2010");
      seen.typedMeanwhile = Form1->Edit1->text();

      switch (answerBy) {
        case abEnter: QTest::keyClick(box, Qt::Key_Return); break;
        case abClickNo: box->button(QMessageBox::No)->click(); break;
        case abEsc: QTest::keyClick(box, Qt::Key_Escape); break;
        case abClose: box->close(); break;
      }
      if (box->isVisible()) box->buttons().constFirst()->click();  // never hang
    });
    const QMessageBox::StandardButton button =
        type == MB_YESNO ? AskBox(Form1, QStringLiteral("確認"), QStringLiteral("すべて"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
                         : AskBox(Form1, QStringLiteral("確認"), QStringLiteral("すべて"), QMessageBox::Ok,
                                  QMessageBox::Ok);
    const int result = button == QMessageBox::Yes ? IDYES
                       : button == QMessageBox::No ? IDNO
                       : button == QMessageBox::Ok ? IDOK
                                                   : 0;

    QVERIFY(seen.found);
    QCOMPARE(result, answer);
    QCOMPARE(seen.title, QStringLiteral("確認"));
    QCOMPARE(seen.text, QStringLiteral("すべて"));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QVERIFY(!seen.modal);
    QCOMPARE(seen.transientParent, Form1->windowHandle());
    QCOMPARE(seen.typedMeanwhile, QStringLiteral("2010"));
    if (type == MB_YESNO) {
      QCOMPARE(seen.buttons.size(), 2);
      QVERIFY(seen.buttons.contains(QMessageBox::Yes));
      QVERIFY(seen.buttons.contains(QMessageBox::No));
      QCOMPARE(seen.defaultButton, QMessageBox::Yes);
    } else {
      QCOMPARE(seen.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    }
  }

  void missingTableBoxLeavesWindowUsable() {
    // A Convert run with no tables stops at its message, transient for the
    // main window; a row can be typed into and a second run started from
    // inside it, as the box does not block the window.
    int boxes = 0;
    QWindow* transientParent = nullptr;
    QTimer::singleShot(0, [&] {
      if (QMessageBox* box = OpenBox()) {
        ++boxes;
        transientParent = box->windowHandle()->transientParent();
        QTest::keyClicks(Form1->Edit1, "2010");
        QTimer::singleShot(0, [&, box] {
          if (QMessageBox* inner = OpenBox(box)) {
            ++boxes;
            inner->buttons().constFirst()->click();
          }
        });
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);  // nested run
        box->buttons().constFirst()->click();
      }
    });
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(boxes, 2);
    QCOMPARE(transientParent, Form1->windowHandle());
    QCOMPARE(Form1->Edit1->text(), QStringLiteral("2010"));
    QCOMPARE(ColorOf(Form1->Edit2), cl3DLight);
  }

  void exceptionDisplay() {
    TSeen seen;
    QTimer::singleShot(0, [&] {
      QMessageBox* box = OpenBox();
      if (!box) return;
      seen.Record(box);
      seen.modal = QApplication::activeModalWidget() == box;
      box->buttons().constFirst()->click();
    });
    const Exception error(QStringLiteral("失敗"));
    Application->ShowException(&error);
    QVERIFY(seen.found);
    QCOMPARE(seen.title, QStringLiteral("ホロネ"));
    QCOMPARE(seen.text, QStringLiteral("失敗."));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QVERIFY(seen.modal);
  }

 private:
  TWindowOverTables window_;
};

HORONE_GUI_TEST_MAIN(TestMessageBox)
#include "test_messagebox.moc"
