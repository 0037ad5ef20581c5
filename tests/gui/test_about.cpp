// The About command and box on the real TForm1: how it opens and closes,
// what it shows, and that it blocks the main window while open.
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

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

// A click or key as the window system delivers it: refused while a modal
// window blocks the target's window.
void ClickInWindow(QWidget* widget) {
  QWidget* window = widget->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                    widget->mapTo(window, widget->rect().center()));
}

void KeyInWindow(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QTest::keyClick(window->windowHandle(), key, modifiers);
}

// Runs `open`, which should show the About box modally; `whileOpen` runs
// inside its loop with the box, if one is open. A box still open
// afterwards is closed, so a failing check never leaves the loop waiting.
// Returns whether a box was open while the loop ran.
bool WithAboutBox(const std::function<void()>& open,
                  const std::function<void(TAboutBox*)>& whileOpen) {
  bool seen = false;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QPointer<TAboutBox> box = AboutBox;
    seen = box && box->isVisible();
    const auto closeLeftOver = qScopeGuard([&] {
      if (box && box->isVisible()) box->close();
    });
    if (seen) whileOpen(box.data());
  });
  timer.start(0);
  open();
  return seen;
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
    Application->CreateForm(&Form1);
    Form1->show();
    QApplication::setActiveWindow(Form1);
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    RunUntilIdle();
  }

  void cleanup() {
    delete Form1;
    Form1 = nullptr;
  }

  // Menu item, toolbar button and action all open a fresh modal box with
  // the focus on OK; OK closes it, and the box is freed with AboutBox cleared.
  void opens_data() {
    QTest::addColumn<QString>("entry");
    QTest::newRow("Help menu About1") << "About1";
    QTest::newRow("toolbar ToolButton9") << "ToolButton9";
    QTest::newRow("action HelpContextAction1") << "HelpContextAction1";
  }

  void opens() {
    QFETCH(QString, entry);
    QPointer<TAboutBox> opened;
    const bool seen = WithAboutBox(
        [&] {
          if (entry == u"ToolButton9")
            ClickInWindow(Form1->ToolButton9);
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
          ClickInWindow(box->OKButton);
          QCOMPARE(box->GetModalResult(), int(mrOk));
          QVERIFY(!box->isVisible());
        });
    QVERIFY(seen);
    QVERIFY(opened.isNull());  // freed once closed
    QVERIFY(!AboutBox);
    QVERIFY(LiveBoxes().isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
  }

  // The layout as the user sees it.
  void content() {
    const bool seen = WithAboutBox([] { Form1->HelpContextAction1->trigger(); }, [](TAboutBox* box) {
      QCOMPARE(box->windowTitle(), QStringLiteral("バージョン情報"));
      QCOMPARE(box->centralWidget()->size(), QSize(312, 228));
      QCOMPARE(box->size(), QSize(312, 228));  // no menu or status bar
      QCOMPARE(box->minimumSize(), box->maximumSize());
      const Qt::WindowFlags flags = box->windowFlags();
      QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
      QVERIFY(flags & Qt::WindowCloseButtonHint);
      QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowContextHelpButtonHint)));
      QCOMPARE(box->frameGeometry().center(),
               box->screen()->availableGeometry().center());
      QCOMPARE(box->backgroundRole(), ColorRole(clBtnFace));

      // The same face as the main window, whatever font stands in for it.
      QCOMPARE(QFontInfo(box->Comments->font()).family(), QFontInfo(Form1->Label1->font()).family());
      QCOMPARE(QFontInfo(box->Comments->font()).pixelSize(), 12);
      const QFontInfo name(box->ProductName->font());
      QCOMPARE(name.family(), QFontInfo(Form1->Label1->font()).family());
      QCOMPARE(name.pixelSize(), 15);
      QVERIFY(name.bold());

      QCOMPARE(box->Panel1->geometry(), QRect(16, 16, 281, 161));
      QCOMPARE(box->Panel1->frameShape(), QFrame::Box);
      QCOMPARE(box->Panel1->frameShadow(), QFrame::Sunken);
      QCOMPARE(box->Panel1->frameWidth(), 2);

      const QPixmap icon = box->ProgramIcon->pixmap();
      QCOMPARE(icon.size(), QSize(32, 32));
      QCOMPARE(icon.toImage(), QPixmap(QStringLiteral(":/images/horone32.xpm")).toImage());
      QCOMPARE(box->ProgramIcon->geometry(), QRect(25, 35, 32, 32));

      struct {
        QLabel* label;
        QPoint at;
        QString text;
      } const labels[] = {
          {box->ProductName, {64, 37}, QStringLiteral("ホロネ")},
          {box->Version, {196, 58}, QStringLiteral("Version 2.0")},
          {box->Copyright, {53, 91}, QString()},
          {box->Comments, {57, 128}, QStringLiteral("このプログラムはフリーソフトです")},
      };
      const QRect inside = box->Panel1->contentsRect();
      for (const auto& l : labels) {
        QCOMPARE(l.label->pos(), l.at);
        if (!l.text.isNull()) QCOMPARE(l.label->text(), l.text);
        QVERIFY(!l.label->wordWrap());
        // Sized to its one line of text, and all of it inside the panel.
        const QFontMetrics metrics(l.label->font());
        QVERIFY2(l.label->width() >= metrics.horizontalAdvance(l.label->text()),
                 qPrintable(l.label->objectName()));
        QVERIFY2(inside.contains(l.label->geometry()), qPrintable(l.label->objectName()));
      }
      QVERIFY(box->Copyright->text().startsWith(u"Copyright"));
      QVERIFY(!box->Copyright->text().contains(u'\n'));

      QCOMPARE(box->OKButton->geometry(), QRect(118, 191, 75, 25));
      QCOMPARE(box->OKButton->text(), QStringLiteral("OK"));
      QVERIFY(box->OKButton->isDefault());
    });
    QVERIFY(seen);
  }

  // Opening twice shows the same at the same place, from a new box each time.
  void openedTwice() {
    TAboutContent first;
    QPointer<TAboutBox> firstBox;
    QVERIFY(WithAboutBox([] { Form1->About1->trigger(); }, [&](TAboutBox* box) {
      first = TAboutContent::Of(box);
      firstBox = box;
      box->setProperty("touched", true);
      box->move(box->pos() + QPoint(40, 30));  // the user drags it away
      KeyInWindow(box, Qt::Key_Return);
    }));
    QVERIFY(firstBox.isNull());

    QVERIFY(WithAboutBox([] { Form1->About1->trigger(); }, [&](TAboutBox* box) {
      QCOMPARE(AboutBox, box);
      QVERIFY(!box->property("touched").isValid());
      const TAboutContent second = TAboutContent::Of(box);
      QCOMPARE(second.frame, first.frame);
      QCOMPARE(second.caption, first.caption);
      QCOMPARE(second.controls, first.controls);
      KeyInWindow(box, Qt::Key_Return);
    }));
  }

  // Esc leaves the box open; Enter, Space, OK and the title bar's close
  // close it, and the program is left the same way each time.
  void closing_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("result");
    QTest::newRow("Esc") << "Esc" << false << int(mrNone);
    QTest::newRow("Enter (Return)") << "Return" << true << int(mrOk);
    QTest::newRow("Enter (keypad)") << "Enter" << true << int(mrOk);
    QTest::newRow("Space") << "Space" << true << int(mrOk);
    QTest::newRow("OK button") << "OK" << true << int(mrOk);
    QTest::newRow("title bar close") << "close" << true << int(mrCancel);
  }

  void closing() {
    QFETCH(QString, how);
    QFETCH(bool, closes);
    QFETCH(int, result);
    bool stillOpen = false;
    QVERIFY(WithAboutBox([] { ClickInWindow(Form1->ToolButton9); }, [&](TAboutBox* box) {
      if (how == u"Esc") KeyInWindow(box, Qt::Key_Escape);
      if (how == u"Return") KeyInWindow(box, Qt::Key_Return);
      if (how == u"Enter") KeyInWindow(box, Qt::Key_Enter, Qt::KeypadModifier);
      if (how == u"Space") KeyInWindow(box, Qt::Key_Space);
      if (how == u"OK") ClickInWindow(box->OKButton);
      if (how == u"close") box->close();
      RunUntilIdle();
      stillOpen = box->isVisible();
      QCOMPARE(box->GetModalResult(), result);
    }));
    QCOMPARE(stillOpen, !closes);

    // Afterwards the main window works again, and is the active window.
    QVERIFY(!AboutBox);
    QVERIFY(LiveBoxes().isEmpty());
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    TBoxRecorder boxes(IDNO);
    ClickInWindow(Form1->Button2);
    QCOMPARE(int(boxes.requests.size()), 1);
  }

  // While the box is open nothing in the main window responds: buttons,
  // toolbar, fields and menu keys.
  void mainWindowBlocked() {
    TBoxRecorder boxes(IDNO);
    QVERIFY(WithAboutBox([] { Form1->About1->trigger(); }, [&](TAboutBox* box) {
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
      QCOMPARE(Form1->focusWidget(), Form1->Edit1);
      QVERIFY(!QApplication::activePopupWidget());
      QCOMPARE(QApplication::activeWindow(), box);
      KeyInWindow(box, Qt::Key_Return);
    }));
    // The same clicks and keys reach the window once the box is closed.
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    ClickInWindow(Form1->Button2);
    QCOMPARE(int(boxes.requests.size()), 1);
    ClickInWindow(Form1->Edit3);
    KeyInWindow(Form1, Qt::Key_1);
    QCOMPARE(Form1->Edit3->text(), QStringLiteral("1"));
  }

  // Boxes do not pile up over many openings.
  void manyOpenings() {
    for (int i = 0; i < 50; ++i) {
      int open = -1;
      QVERIFY(WithAboutBox([] { ClickInWindow(Form1->ToolButton9); }, [&](TAboutBox* box) {
        open = int(LiveBoxes().size());
        KeyInWindow(box, Qt::Key_Return);
      }));
      QCOMPARE(open, 1);
      QVERIFY(LiveBoxes().isEmpty());
    }
    QVERIFY(!AboutBox);
  }
};

HORONE_GUI_TEST_MAIN(TestAbout)
#include "test_about.moc"
