// The windows on a Wayland compositor (run by run_wayland.sh under a
// headless weston): the frame, a maximise request, the About box's parent,
// the app id and a conversion.
#include <QTimer>
#include <QWindow>

#include "GuiTest.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

// The window shown and mapped; a compositor without a seat never makes it
// active.
bool ShowMainWindow() {
  Application->CreateForm(&Form1);
  Form1->show();
  return QTest::qWaitForWindowExposed(Form1);
}

// A maximise request as the title bar's button makes it, then time for the
// compositor's answers. A protocol error would end the test process here.
void RequestMaximise(TForm* form) {
  form->windowHandle()->setWindowStates(Qt::WindowMaximized);
  QTest::qWait(1000);
}

// Fixed at the size it was shown with, not maximised.
void CheckFixedNormal(TForm* form, QSize size) {
  QCOMPARE(form->size(), size);
  QCOMPARE(form->minimumSize(), size);
  QCOMPARE(form->maximumSize(), size);
  QCOMPARE(form->windowHandle()->maximumSize(), size);
  QVERIFY(!(form->windowState() & Qt::WindowMaximized));
  QVERIFY(!(form->windowHandle()->windowStates() & Qt::WindowMaximized));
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

  // The program goes on with its rows, at its own size.
  void maximiseRequestKeepsRows() {
    const QSize size = Form1->size();
    Form1->Edit1->Text = "2010";
    Form1->Edit19->Text = "H22";
    RequestMaximise(Form1);
    CheckFixedNormal(Form1, size);
    QCOMPARE(std::string(Form1->Edit1->Text), "2010");
    QCOMPARE(std::string(Form1->Edit19->Text), "H22");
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

  void converts() {
    Form1->Edit1->Text = "2010";
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(TextOf(Form1->Edit2), QStringLiteral("平成22"));
  }

 private:
  std::optional<TTableFolder> folder_;
};

HORONE_GUI_TEST_MAIN(TestWayland)
#include "test_wayland.moc"
