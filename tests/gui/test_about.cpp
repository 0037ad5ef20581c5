// The About command and box on the real TForm1: how it opens and closes,
// what it shows, and that it blocks the main window while open.
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>

#include "GuiTest.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

QList<TAboutBox*> LiveBoxes() {
  QList<TAboutBox*> boxes;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<TAboutBox*>(window)) boxes << box;
  return boxes;
}

// What happened to one About box shown by a command.
struct TOpening {
  bool seen = false;      // a box was open while the loop ran
  bool leftOpen = false;  // nothing had closed it when `whileOpen` returned
};

// Runs `open`, which should show the About box modally; `whileOpen` runs
// inside its loop with the box, if one is open. A box still open
// afterwards is closed, so a failing check never leaves the loop waiting.
TOpening WithAboutBox(const std::function<void()>& open,
                      const std::function<void(TAboutBox*)>& whileOpen) {
  TOpening opening;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    RunUntilIdle();  // the box's showing and activation delivered
    QPointer<TAboutBox> box = AboutBox;
    opening.seen = box && box->isVisible();
    const auto closeLeftOver = qScopeGuard([&] {
      if (box && box->isVisible()) {
        opening.leftOpen = true;
        box->close();
      }
    });
    if (opening.seen) whileOpen(box.data());
  });
  timer.start(0);
  open();
  return opening;
}

// What the box shows, for comparing two openings.
struct TAboutContent {
  QRect frame;
  QString caption;
  QStringList controls;  // name, geometry, text of each control

  static TAboutContent Of(TAboutBox* box) {
    TAboutContent content;
    content.frame = box->frameGeometry();
    content.caption = box->windowTitle();
    for (QWidget* control : {static_cast<QWidget*>(box->Panel1), static_cast<QWidget*>(box->ProgramIcon),
                             static_cast<QWidget*>(box->ProductName), static_cast<QWidget*>(box->Version),
                             static_cast<QWidget*>(box->Copyright), static_cast<QWidget*>(box->Comments),
                             static_cast<QWidget*>(box->OKButton)}) {
      const QRect g = control->geometry();
      QString text;
      if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
      if (auto* button = qobject_cast<QPushButton*>(control)) text = button->text();
      content.controls << QStringLiteral("%1 %2,%3 %4x%5 %6")
                              .arg(control->objectName())
                              .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
                              .arg(text);
    }
    return content;
  }
};

}  // namespace

class TestAbout : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(!AboutBox); }  // none before the first command

  void init() {
    QVERIFY(OpenMainWindow());
  }

  void cleanup() {
    CloseMainWindow();
  }

  // Menu item, toolbar button and action all open a fresh modal box with
  // the focus on OK; OK closes it, the box is freed and AboutBox cleared.
  void opens_data() {
    QTest::addColumn<QString>("entry");
    QTest::newRow("Help menu entry") << "Help1";
    QTest::newRow("toolbar ToolButton9") << "ToolButton9";
    QTest::newRow("action HelpContextAction1") << "HelpContextAction1";
  }

  void opens() {
    QFETCH(QString, entry);
    QPointer<TAboutBox> opened;
    const TOpening opening = WithAboutBox(
        [&] {
          if (entry == u"ToolButton9")
            ClickInWindow(Form1->ToolButton9);
          else if (entry == u"Help1")
            Form1->Help1->actions().constFirst()->trigger();
          else
            Form1->findChild<QAction*>(entry)->trigger();
        },
        [&](TAboutBox* box) {
          opened = box;
          QCOMPARE(LiveBoxes().size(), 1);
          QCOMPARE(QApplication::activeModalWidget(), box);
          QCOMPARE(box->windowModality(), Qt::ApplicationModal);
          QCOMPARE(QApplication::activeWindow(), box);
          QCOMPARE(QApplication::focusWidget(), box->OKButton);
          QCOMPARE(box->windowHandle()->transientParent(), Form1->windowHandle());
          ClickInWindow(box->OKButton);
        });
    QVERIFY(opening.seen);
    QVERIFY(!opening.leftOpen);
    QVERIFY(opened.isNull());  // freed once closed
    QVERIFY(!AboutBox);
    QVERIFY(LiveBoxes().isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
  }

  // The layout as the user sees it.
  void content() {
    const TOpening opening = WithAboutBox([] { Form1->HelpContextAction1->trigger(); }, [](TAboutBox* box) {
      QCOMPARE(box->windowTitle(), QStringLiteral("バージョン情報"));
      QCOMPARE(box->centralwidget->size(), QSize(312, 228));
      QCOMPARE(box->size(), QSize(312, 228));  // no menu or status bar
      QCOMPARE(box->minimumSize(), box->maximumSize());
      const Qt::WindowFlags flags = box->windowFlags();
      QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
      QVERIFY(flags & Qt::WindowCloseButtonHint);
      QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowContextHelpButtonHint)));
      // Centred on the screen (to within the width of the window frame).
      const QPoint offCentre =
          box->frameGeometry().center() - box->screen()->availableGeometry().center();
      QVERIFY2(qAbs(offCentre.x()) <= 4 && qAbs(offCentre.y()) <= 4,
               qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
      QCOMPARE(box->backgroundRole(), ColorRole(clBtnFace));

      // The main window's face, whatever font stands in for it.
      const QString face = QFontInfo(Form1->Label1->font()).family();
      QCOMPARE(QFontInfo(box->Comments->font()).family(), face);
      QCOMPARE(QFontInfo(box->Comments->font()).pixelSize(), 12);
      const QFontInfo name(box->ProductName->font());
      QCOMPARE(name.family(), face);
      QCOMPARE(name.pixelSize(), 15);
      QVERIFY(name.bold());

      QCOMPARE(box->Panel1->geometry(), QRect(16, 16, 281, 161));
      QCOMPARE(box->Panel1->frameShape(), QFrame::Box);
      QCOMPARE(box->Panel1->frameShadow(), QFrame::Sunken);
      QCOMPARE(box->Panel1->frameWidth(), 2);
      QCOMPARE(box->Panel1->focusPolicy(), Qt::NoFocus);

      const QPixmap icon = box->ProgramIcon->pixmap();
      QCOMPARE(icon.size(), QSize(32, 32));
      QCOMPARE(icon.toImage(), QPixmap(QStringLiteral(":/images/horone32.xpm")).toImage());
      QCOMPARE(box->ProgramIcon->geometry(), QRect(25, 35, 32, 32));

      struct TExpected {
        QLabel* label;
        QPoint at;
        QString text;  // null: our own wording
      };
      const TExpected labels[] = {
          {box->ProductName, {64, 37}, QStringLiteral("ホロネ")},
          {box->Version, {196, 58}, QStringLiteral("Version 2.0")},
          {box->Copyright, {53, 91}, QString()},
          {box->Comments, {57, 128}, QStringLiteral("このプログラムはフリーソフトです")},
      };
      const QRect inside = box->Panel1->contentsRect();
      for (const TExpected& l : labels) {
        const char* name = qPrintable(l.label->objectName());
        QCOMPARE(l.label->pos(), l.at);
        if (!l.text.isNull()) QCOMPARE(l.label->text(), l.text);
        // One line, the label as wide as its text, and all of it inside the panel.
        QVERIFY2(!l.label->wordWrap() && !l.label->text().contains(u'\n'), name);
        QVERIFY2(l.label->width() >= QFontMetrics(l.label->font()).horizontalAdvance(l.label->text()),
                 name);
        QVERIFY2(inside.contains(l.label->geometry()), name);
      }
      QVERIFY(box->Copyright->text().startsWith(u"Copyright"));

      QCOMPARE(box->OKButton->geometry(), QRect(118, 191, 75, 25));
      QCOMPARE(box->OKButton->text(), QStringLiteral("OK"));
      QVERIFY(box->OKButton->isDefault());
    });
    QVERIFY(opening.seen);
  }

  // Opening twice shows the same at the same place, from a new box each time.
  void openedTwice() {
    TAboutContent first;
    QPointer<TAboutBox> firstBox;
    const TOpening one = WithAboutBox([] { Form1->HelpContextAction1->trigger(); }, [&](TAboutBox* box) {
      first = TAboutContent::Of(box);
      firstBox = box;
      box->setProperty("touched", true);
      box->move(box->pos() + QPoint(40, 30));  // the user drags it away
      KeyInWindow(box, Qt::Key_Return);
    });
    QVERIFY(one.seen && !one.leftOpen);
    QVERIFY(firstBox.isNull());

    const TOpening two = WithAboutBox([] { Form1->HelpContextAction1->trigger(); }, [&](TAboutBox* box) {
      QCOMPARE(AboutBox, box);
      QVERIFY(!box->property("touched").isValid());
      const TAboutContent second = TAboutContent::Of(box);
      QCOMPARE(second.frame, first.frame);
      QCOMPARE(second.caption, first.caption);
      QCOMPARE(second.controls, first.controls);
      KeyInWindow(box, Qt::Key_Return);
    });
    QVERIFY(two.seen && !two.leftOpen);
  }

  // Esc closes the box as OK does, and so do Enter, Space and the title
  // bar's close, leaving the program in the same state.
  void closing_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("result");
    QTest::newRow("Esc") << "Esc" << true << int(QDialog::Rejected);
    QTest::newRow("Enter (Return)") << "Return" << true << int(QDialog::Accepted);
    QTest::newRow("Enter (keypad)") << "Enter" << true << int(QDialog::Accepted);
    QTest::newRow("Space") << "Space" << true << int(QDialog::Accepted);
    QTest::newRow("OK button") << "OK" << true << int(QDialog::Accepted);
    QTest::newRow("title bar close") << "close" << true << int(QDialog::Rejected);
  }

  void closing() {
    QFETCH(QString, how);
    QFETCH(bool, closes);
    QFETCH(int, result);
    QPointer<TAboutBox> opened;
    const TOpening opening = WithAboutBox([] { ClickInWindow(Form1->ToolButton9); }, [&](TAboutBox* box) {
      opened = box;
      if (how == u"Esc") KeyInWindow(box, Qt::Key_Escape);
      if (how == u"Return") KeyInWindow(box, Qt::Key_Return);
      if (how == u"Enter") KeyInWindow(box, Qt::Key_Enter, Qt::KeypadModifier);
      if (how == u"Space") KeyInWindow(box, Qt::Key_Space);
      if (how == u"OK") ClickInWindow(box->OKButton);
      if (how == u"close") box->close();
      RunUntilIdle();
      QCOMPARE(box->result(), result);
      QCOMPARE(box->isVisible(), !closes);
    });
    QVERIFY(opening.seen);
    QCOMPARE(opening.leftOpen, !closes);

    // However it closed: no box left, and the main window active and usable.
    QVERIFY(opened.isNull());
    QVERIFY(!AboutBox);
    QVERIFY(LiveBoxes().isEmpty());
    RunUntilIdle();
    QCOMPARE(QApplication::activeWindow(), Form1);
    TBoxRecorder boxes(IDNO);
    ClickInWindow(Form1->Button2);
    QCOMPARE(int(boxes.requests.size()), 1);
  }

  // While the box is open nothing in the main window responds: buttons,
  // toolbar, fields and menu keys.
  void mainWindowBlocked() {
    TBoxRecorder boxes(IDNO);
    const TOpening opening = WithAboutBox([] { Form1->HelpContextAction1->trigger(); }, [&](TAboutBox* box) {
      ClickInWindow(Form1->Button2);
      ClickInWindow(Form1->ToolButton9);
      ClickInWindow(Form1->Edit3);
      KeyInWindow(Form1, Qt::Key_1);
      KeyInWindow(Form1, Qt::Key_H, Qt::AltModifier);
      RunUntilIdle();
      QVERIFY(boxes.requests.empty());
      QCOMPARE(LiveBoxes().size(), 1);
      QCOMPARE(AboutBox, box);
      QCOMPARE(Form1->Edit1->text(), QString());
      QCOMPARE(Form1->Edit3->text(), QString());
      QCOMPARE(Form1->focusWidget(), Form1->Edit1);
      QVERIFY(!QApplication::activePopupWidget());
      QCOMPARE(QApplication::activeWindow(), box);
      KeyInWindow(box, Qt::Key_Return);
    });
    QVERIFY(opening.seen && !opening.leftOpen);

    // The same clicks and keys reach the window once the box is closed.
    RunUntilIdle();
    QCOMPARE(QApplication::activeWindow(), Form1);
    ClickInWindow(Form1->Button2);
    QCOMPARE(int(boxes.requests.size()), 1);
    ClickInWindow(Form1->Edit3);
    KeyInWindow(Form1, Qt::Key_1);
    QCOMPARE(Form1->Edit3->text(), QStringLiteral("1"));
  }

  // The window system making the main window active (a click on it, on
  // sway) while the box is open: the box takes the activation back and
  // keeps the keyboard, and Esc closes it.
  void activationHandedBack() {
    const TOpening opening = WithAboutBox([] { Form1->HelpContextAction1->trigger(); }, [&](TAboutBox* box) {
      Form1->activateWindow();
      QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(box));
      QCOMPARE(QApplication::focusWidget(), box->OKButton);
      KeyInWindow(box, Qt::Key_Escape);
      QVERIFY(!box->isVisible());
    });
    QVERIFY(opening.seen && !opening.leftOpen);
    // Closed, the box no longer takes the main window's activation.
    RunUntilIdle();
    QCOMPARE(QApplication::activeWindow(), Form1);
    Form1->activateWindow();
    RunUntilIdle();
    QCOMPARE(QApplication::activeWindow(), Form1);
  }

  // Boxes do not pile up over many openings.
  void manyOpenings() {
    for (int i = 0; i < 50; ++i) {
      qsizetype live = -1;
      const TOpening opening = WithAboutBox([] { ClickInWindow(Form1->ToolButton9); }, [&](TAboutBox* box) {
        live = LiveBoxes().size();
        KeyInWindow(box, Qt::Key_Return);
      });
      QVERIFY(opening.seen && !opening.leftOpen);
      QCOMPARE(live, 1);
      QVERIFY(LiveBoxes().isEmpty());
    }
    QVERIFY(!AboutBox);
  }
};

HORONE_GUI_TEST_MAIN(TestAbout)
#include "test_about.moc"
