// The windows on a Wayland compositor (run by run_wayland.sh under a
// headless weston): the frame, a maximise request, the About box's and the
// question's parent, the message boxes' frame, the app id and a conversion.
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>

#include "GuiTest.h"
#include "TitleBar.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

// The window shown and mapped; a compositor without a seat never makes it
// active.
bool ShowMainWindow() {
  Form1 = new TForm1;
  Form1->show();
  return QTest::qWaitForWindowExposed(Form1);
}

// A maximise request as the title bar's button makes it, then time for the
// compositor's answers. A protocol error would end the test process here.
void RequestMaximise(QWidget* form) {
  form->windowHandle()->setWindowStates(Qt::WindowMaximized);
  QTest::qWait(1000);
}

// Fixed at the size it was shown with, not maximised.
void CheckFixedNormal(QWidget* form, QSize size) {
  QCOMPARE(form->size(), size);
  QCOMPARE(form->minimumSize(), size);
  QCOMPARE(form->maximumSize(), size);
  QCOMPARE(form->windowHandle()->maximumSize(), size);
  QVERIFY(!(form->windowState() & Qt::WindowMaximized));
  QVERIFY(!(form->windowHandle()->windowStates() & Qt::WindowMaximized));
}

// The window's own title bar, in place of Qt's frame, over its top margin.
void CheckTitleBar(QWidget* form) {
  auto* bar = form->findChild<TTitleBar*>();
  QVERIFY(bar);
  QVERIFY(form->windowHandle()->flags() & Qt::FramelessWindowHint);
  QCOMPARE(form->windowHandle()->frameMargins(), QMargins());
  QCOMPARE(bar->geometry(), QRect(0, 0, form->width(), bar->height()));
  QCOMPARE(form->contentsMargins().top(), bar->height());
}

TTitleBar* TitleBarOf(QWidget* form) {
  CheckTitleBar(form);
  return QTest::currentTestFailed() ? nullptr : form->findChild<TTitleBar*>();
}

// A click as the window system delivers it, on a title bar button.
void ClickButton(TTitleBar* bar, TTitleBar::TButton button) {
  QWidget* window = bar->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                    bar->mapTo(window, bar->ButtonRect(button).center()));
}

}  // namespace

class TestWayland : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland")); }

  void init() {
    folder_.emplace(kDb1, kDb2);
    QVERIFY(ShowMainWindow());
  }

  void cleanup() {
    CloseMainWindow();
    folder_.reset();
  }

  void frameAndAppId() {
    const Qt::WindowFlags flags = Form1->windowHandle()->flags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(Form1->windowHandle()->minimumSize(), Form1->windowHandle()->maximumSize());
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("io.github.horone.horone"));
  }

  // Minimise and close: nothing is drawn where a maximise button would be.
  void ownTitleBar() {
    TTitleBar* bar = TitleBarOf(Form1);
    QVERIFY(bar);
    using B = TTitleBar;
    QCOMPARE(bar->Buttons(), (QList<B::TButton>{B::tbMinimize, B::tbClose}));
    QVERIFY(bar->ButtonRect(B::tbMaximize).isNull());
    const QRect minimise = bar->ButtonRect(B::tbMinimize);
    const QRect close = bar->ButtonRect(B::tbClose);
    QVERIFY(minimise.isValid() && close.isValid() && minimise.right() < close.left());
    // The stretch left of minimise, a button wide, is bare title bar.
    const QImage image = bar->grab().toImage();
    const QRect gap = minimise.translated(-minimise.width() - 2 * minimise.top(), 0);
    const QRgb face = image.pixel(gap.left() - 1, 1);
    // The face of the window's state: active, or not (a compositor without
    // a seat never makes it active).
    QCOMPARE(face, bar->Face().rgb());
    QCOMPARE(face, (Form1->isActiveWindow()
                        ? bar->palette().color(QPalette::Active, QPalette::Highlight)
                        : bar->palette().color(QPalette::Inactive, QPalette::Dark)).rgb());
    for (int y = gap.top(); y <= gap.bottom(); ++y)
      for (int x = gap.left(); x <= gap.right(); ++x) QCOMPARE(image.pixel(x, y), face);
    QVERIFY(image.pixel(close.center()) != face);
  }

  void minimiseButton() {
    Form1->Edit1->setText(QStringLiteral("2010"));
    TTitleBar* bar = TitleBarOf(Form1);
    QVERIFY(bar);
    // xdg-shell reports no minimised state back: the request is what shows.
    QSignalSpy states(Form1->windowHandle(), &QWindow::windowStateChanged);
    ClickButton(bar, TTitleBar::tbMinimize);
    QVERIFY(!states.isEmpty());
    QCOMPARE(states[0][0].value<Qt::WindowState>(), Qt::WindowMinimized);
    QTest::qWait(500);
    QCOMPARE(Form1->Edit1->text(), QStringLiteral("2010"));
  }

  // The program goes on with its rows, at its own size.
  void maximiseRequestKeepsRows() {
    const QSize size = Form1->size();
    Form1->Edit1->setText(QStringLiteral("2010"));
    Form1->Edit19->setText(QStringLiteral("H22"));
    RequestMaximise(Form1);
    CheckFixedNormal(Form1, size);
    QCOMPARE(Form1->Edit1->text(), QStringLiteral("2010"));
    QCOMPARE(Form1->Edit19->text(), QStringLiteral("H22"));
    RequestMaximise(Form1);  // and again
    CheckFixedNormal(Form1, size);
  }

  void aboutBoxOverMainWindow() {
    bool seen = false;
    QTimer::singleShot(500, [&] {
      TAboutBox* box = AboutBox;
      QVERIFY(box && box->isVisible());
      seen = true;
      const auto close = qScopeGuard([box] { QTest::mouseClick(box->OKButton, Qt::LeftButton); });
      QCOMPARE(box->windowHandle()->transientParent(), Form1->windowHandle());
      QVERIFY(!(box->windowHandle()->flags() & Qt::WindowMaximizeButtonHint));
      const QSize size = box->size();
      RequestMaximise(box);
      CheckFixedNormal(box, size);
    });
    Form1->HelpContextAction1->trigger();
    QVERIFY(seen);
    QVERIFY(!AboutBox);
  }

  // The dialog frame: a close button only, which closes the box.
  void aboutBoxTitleBar() {
    bool seen = false;
    QTimer::singleShot(500, [&] {
      TAboutBox* box = AboutBox;
      QVERIFY(box && box->isVisible());
      seen = true;
      TTitleBar* bar = TitleBarOf(box);
      if (!bar) QTest::mouseClick(box->OKButton, Qt::LeftButton);
      QVERIFY(bar);
      QCOMPARE(bar->Buttons(), QList<TTitleBar::TButton>{TTitleBar::tbClose});
      ClickButton(bar, TTitleBar::tbClose);
    });
    Form1->HelpContextAction1->trigger();
    QVERIFY(seen);
    QVERIFY(!AboutBox);
    QVERIFY(Form1->isVisible());
  }

  // The Reset question: transient for the main window, not modal, a close
  // button only, and a maximise request leaves the program running, the
  // box at its size and the rows as they were.
  void messageBoxFrame() {
    Form1->Edit1->setText(QStringLiteral("2010"));
    bool seen = false;
    QTimer::singleShot(500, [&] {
      QMessageBox* box = OpenBox();
      QVERIFY(box);
      seen = true;
      const auto answer = qScopeGuard([box] { box->button(QMessageBox::No)->click(); });
      // Over the main window: its xdg-toplevel's parent.
      QCOMPARE(box->windowHandle()->transientParent(), Form1->windowHandle());
      QVERIFY(!QApplication::activeModalWidget());
      TTitleBar* bar = TitleBarOf(box);
      QVERIFY(bar);
      QCOMPARE(bar->Buttons(), QList<TTitleBar::TButton>{TTitleBar::tbClose});
      const QSize size = box->size();
      RequestMaximise(box);
      CheckFixedNormal(box, size);
      QVERIFY(box->isVisible());
    });
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    QVERIFY(seen);
    QVERIFY(!OpenBox());
    QCOMPARE(Form1->Edit1->text(), QStringLiteral("2010"));
  }

  void converts() {
    Form1->Edit1->setText(QStringLiteral("2010"));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(TextOf(Form1->Edit2), QStringLiteral("平成22"));
  }

  // Last: closing the main window ends the program's loop.
  void closeButton() {
    TTitleBar* bar = TitleBarOf(Form1);
    QVERIFY(bar);
    ClickButton(bar, TTitleBar::tbClose);
    QVERIFY(!Form1->isVisible());
    // The last window closed ends the loop.
    QVERIFY(QApplication::quitOnLastWindowClosed());
  }

 private:
  std::optional<TTableFolder> folder_;
};

HORONE_GUI_TEST_MAIN(TestWayland)
#include "test_wayland.moc"
