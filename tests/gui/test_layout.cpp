// The forms' bindings: each command is one action shared by its menu entry
// and tool button, with shortcut, tooltip and status tip; the About box on
// the window face. What escapes start-up goes through the same display as
// a handler's exception.
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <stdexcept>

#include "GuiTest.h"
#include "Unit1.h"
#include "Unit2.h"

class TestLayout : public QObject {
  Q_OBJECT

 private slots:
  void mainWindowSharesEachAction() {
    TForm1 form;
    const std::pair<const char*, const char*> tools[] = {
        {"ToolButton1", "FileExit1"}, {"ToolButton3", "EditUndo1"},
        {"ToolButton4", "EditCut1"},  {"ToolButton5", "EditCopy1"},
        {"ToolButton6", "EditPaste1"}, {"ToolButton7", "EditDelete1"},
        {"ToolButton9", "HelpContextAction1"}};
    QList<QAction*> inMenus;
    for (QAction* menu : form.MainMenu1->actions()) inMenus << menu->menu()->actions();
    for (const auto& [buttonName, actionName] : tools) {
      auto* action = form.findChild<QAction*>(QLatin1String(actionName));
      QVERIFY2(action, actionName);
      QCOMPARE(form.findChild<QToolButton*>(QLatin1String(buttonName))->defaultAction(), action);
      QVERIFY2(inMenus.contains(action), actionName);
      QVERIFY2(!action->toolTip().isEmpty() && !action->statusTip().isEmpty(), actionName);
    }
    QCOMPARE(form.EditCut1->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
    QCOMPARE(form.EditCut1->toolTip(), QStringLiteral("切り取り (Ctrl+X)"));
    QCOMPARE(form.backgroundRole(), ColorRole(clBtnFace));
    QCOMPARE(ColorOf(form.Edit2), cl3DLight);
    QCOMPARE(ColorOf(form.Edit1), clWindow);
  }

  void aboutBoxOnTheWindowFace() {
    TAboutBox box;
    QCOMPARE(box.backgroundRole(), ColorRole(clBtnFace));
    QCOMPARE(box.minimumSize(), box.maximumSize());
  }

  // What escapes start-up: one box through the standard display, with the
  // same rule as a handler's exception.
  void failureAtStartUp_data() {
    QTest::addColumn<int>("kind");  // 0 Exception, 1 std::exception, 2 other
    QTest::addColumn<QString>("shown");
    QTest::newRow("exception") << 0 << "cannot build.";
    QTest::newRow("standard exception") << 1 << "bad.";
    QTest::newRow("not an exception class") << 2 << "";
  }

  void failureAtStartUp() {
    QFETCH(int, kind);
    QFETCH(QString, shown);
    TBoxRecorder boxes;
    try {
      if (kind == 0) throw Exception(QStringLiteral("cannot build"));
      if (kind == 1) throw std::runtime_error("bad");
      throw 42;
    } catch (...) {
      Application->HandleException();
    }
    QCOMPARE(int(boxes.requests.size()), 1);
    QCOMPARE(boxes.requests[0].kind, mkException);
    QCOMPARE(boxes.requests[0].type, MB_OK);
    QCOMPARE(boxes.requests[0].caption, QStringLiteral("ホロネ"));
    QCOMPARE(boxes.requests[0].text, shown);
  }
};

HORONE_GUI_TEST_MAIN(TestLayout)
#include "test_layout.moc"
