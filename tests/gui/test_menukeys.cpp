// The menus from the keyboard on the real TForm1: Alt+F, Alt+E, Alt+H open
// them, the underlined letters choose the items, and the edit commands act
// on the edit box that had the focus, whose selection stays.
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>


#include "GuiTest.h"
#include "Unit1.h"

namespace {

QWidget* Focus() { return QApplication::focusWidget(); }

// Alt+letter on the focused control; the menu it opened, if any.
QMenu* AltKey(Qt::Key key) {
  QTest::keyClick(Focus(), key, Qt::AltModifier);
  RunUntilIdle();
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Enabled state of undo, cut, copy, paste, delete: the menu entries, the
// toolbar buttons and the actions must agree.
QList<bool> EditCommandsEnabled() {
  QList<QAction*> entries = Form1->Edit0->actions();  // the Edit menu's entries
  entries.removeIf([](const QAction* entry) { return entry->isSeparator(); });
  const QList<QToolButton*> buttons{Form1->ToolButton3, Form1->ToolButton4, Form1->ToolButton5,
                                    Form1->ToolButton6, Form1->ToolButton7};
  const QList<QAction*> actions{Form1->EditUndo1, Form1->EditCut1, Form1->EditCopy1,
                                Form1->EditPaste1, Form1->EditDelete1};
  QList<bool> enabled;
  for (int i = 0; i < 5; ++i) {
    enabled << entries[i]->isEnabled();
    if (buttons[i]->isEnabled() != enabled.back() || actions[i]->isEnabled() != enabled.back())
      return {};  // disagreement shows as a mismatch
  }
  return enabled;
}

QString ClipboardText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasText() ? QGuiApplication::clipboard()->text() : QString();
}

}  // namespace

class TestMenuKeys : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    QVERIFY(window_.Open());
  }

  void cleanup() {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    window_.Close();
    QGuiApplication::clipboard()->clear();
  }

  // The three menus open on their access keys.
  void altKeysOpenTheMenus() {
    const QList<std::pair<Qt::Key, QMenu*>> menus{
        {Qt::Key_F, Form1->File1}, {Qt::Key_E, Form1->Edit0}, {Qt::Key_H, Form1->Help1}};
    for (const auto& [key, menu] : menus) {
      QMenu* opened = AltKey(key);
      QCOMPARE(opened, menu);
      QTest::keyClick(opened, Qt::Key_Escape);
      RunUntilIdle();
      // Esc closes the menu; the bar may keep the keyboard until a second Esc.
      if (Focus() == Form1->menuWidget()) QTest::keyClick(Focus(), Qt::Key_Escape);
      QCOMPARE(Focus(), Form1->Edit1);
    }
  }

  // Typed text, selected with Shift+Home; Alt+E: the items are enabled and
  // the selection is still there; the letter runs the item on the field.
  void itemsFromTheKeyboard_data() {
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QString>("after");      // the field's text afterwards
    QTest::addColumn<QString>("clipboard");  // afterwards
    QTest::newRow("T cuts") << QChar(u'T') << "" << "2010";
    QTest::newRow("C copies") << QChar(u'C') << "2010" << "2010";
    QTest::newRow("D deletes") << QChar(u'D') << "" << "x";
    QTest::newRow("P pastes over the selection") << QChar(u'P') << "x" << "x";
    QTest::newRow("U undoes the typing") << QChar(u'U') << "" << "x";
  }

  void itemsFromTheKeyboard() {
    QFETCH(QChar, letter);
    QFETCH(QString, after);
    QFETCH(QString, clipboard);
    QTest::mouseClick(Form1->Edit1, Qt::LeftButton);
    QTest::keyClicks(Form1->Edit1, QStringLiteral("2010"));
    QTest::keyClick(Form1->Edit1, Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(Form1->Edit1->selectedText(), QStringLiteral("2010"));

    QMenu* menu = AltKey(Qt::Key_E);
    QCOMPARE(menu, Form1->Edit0);
    QCOMPARE(EditCommandsEnabled(), (QList<bool>{true, true, true, true, true}));
    QCOMPARE(Form1->Edit1->selectedText(), QStringLiteral("2010"));

    QTest::keyClick(menu, Qt::Key(letter.toLatin1()));
    RunUntilIdle();
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(TextOf(Form1->Edit1), after);
    QCOMPARE(ClipboardText(), clipboard);
    QCOMPARE(Focus(), Form1->Edit1);
  }

  // A read-only result field: Alt+E, C copies its selection; T and D leave
  // it as it is.
  void copyFromAResultField() {
    QTest::keyClicks(Form1->Edit1, QStringLiteral("2010"));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(TextOf(Form1->Edit2), QStringLiteral("平成22"));
    QTest::mouseClick(Form1->Edit2, Qt::LeftButton);
    Form1->Edit2->selectAll();

    QMenu* menu = AltKey(Qt::Key_E);
    QCOMPARE(menu, Form1->Edit0);
    QVERIFY(Form1->EditCopy1->isEnabled());
    QTest::keyClick(menu, Qt::Key_C);
    RunUntilIdle();
    QCOMPARE(ClipboardText(), QStringLiteral("平成22"));

    for (Qt::Key key : {Qt::Key_T, Qt::Key_D}) {
      QGuiApplication::clipboard()->setText(QStringLiteral("x"));
      menu = AltKey(Qt::Key_E);
      QVERIFY(menu);
      QTest::keyClick(menu, key);
      RunUntilIdle();
      QCOMPARE(TextOf(Form1->Edit2), QStringLiteral("平成22"));
      QCOMPARE(ClipboardText(), QStringLiteral("x"));
      QCOMPARE(Form1->Edit2->selectedText(), QStringLiteral("平成22"));
    }
  }

  // Nothing selected: Cut, Copy and Delete stay greyed, the caret stays.
  void noSelectionStaysGreyed() {
    QTest::keyClicks(Form1->Edit1, QStringLiteral("2010"));
    Form1->Edit1->setCursorPosition(2);
    QMenu* menu = AltKey(Qt::Key_E);
    QVERIFY(menu);
    QCOMPARE(EditCommandsEnabled(), (QList<bool>{true, false, false, true, false}));
    QTest::keyClick(menu, Qt::Key_D);
    RunUntilIdle();
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    QCOMPARE(TextOf(Form1->Edit1), QStringLiteral("2010"));
  }

  // The focus on a button: the edit commands stay greyed in the menu.
  void buttonFocusGreysTheCommands() {
    QTest::keyClicks(Form1->Edit1, QStringLiteral("2010"));
    Form1->Edit1->selectAll();
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(Focus(), Form1->Button1);
    QVERIFY(AltKey(Qt::Key_E));
    QCOMPARE(EditCommandsEnabled(), (QList<bool>{false, false, false, false, false}));
  }

  // Esc out of the menu gives the field back with its selection.
  void escapeKeepsTheSelection() {
    QTest::keyClicks(Form1->Edit1, QStringLiteral("2010"));
    QTest::keyClick(Form1->Edit1, Qt::Key_Home, Qt::ShiftModifier);
    QMenu* menu = AltKey(Qt::Key_E);
    QVERIFY(menu);
    QTest::keyClick(menu, Qt::Key_Escape);
    RunUntilIdle();
    if (Focus() == Form1->menuWidget()) QTest::keyClick(Focus(), Qt::Key_Escape);
    RunUntilIdle();
    QCOMPARE(Focus(), Form1->Edit1);
    QCOMPARE(Form1->Edit1->selectedText(), QStringLiteral("2010"));
    QVERIFY(Form1->EditCut1->isEnabled());
  }

 private:
  TWindowOverTables window_;
};

HORONE_GUI_TEST_MAIN(TestMenuKeys)
#include "test_menukeys.moc"
