// Pasting into the fields as a single-line box does, and a column of lines
// filling the rows below: every way of pasting, undo per field, and a
// pasted spreadsheet cell converting.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

#include "GuiTest.h"
#include "Unit1.h"

namespace {

// Input field of row k.
TEdit* Input(int row) { return Field(2 * row - 1); }

QStringList InputTexts() {
  QStringList texts;
  for (int row = 1; row <= 10; ++row) texts << TextOf(Input(row));
  return texts;
}

// Ten rows: the given texts, then empty ones.
QStringList Rows(QStringList texts) {
  while (texts.size() < 10) texts << QString();
  return texts;
}

}  // namespace

class TestPaste : public QObject {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(window_.Open()); }

  void cleanup() {
    window_.Close();
    QGuiApplication::clipboard()->clear();
  }

  // Ctrl+V into row 3, whose field holds "20" with the caret at its end;
  // rows 4 and 5 hold "x" and "y".
  void pastes_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("rows");
    const QString x = QStringLiteral("x"), y = QStringLiteral("y");
    QTest::newRow("one line") << "10" << Rows({"", "", "2010", x, y});
    QTest::newRow("cell with CR LF") << "10\r\n" << Rows({"", "", "2010", x, y});
    QTest::newRow("cell with LF") << "10\n" << Rows({"", "", "2010", x, y});
    QTest::newRow("cell with CR") << "10\r" << Rows({"", "", "2010", x, y});
    QTest::newRow("byte-order mark") << QStringLiteral("\uFEFF10\r\n") << Rows({"", "", "2010", x, y});
    QTest::newRow("two lines fill the next row")
        << "10\r\n平成22\r\n" << Rows({"", "", "2010", "平成22", y});
    QTest::newRow("an empty line empties its row")
        << "10\n\n1989" << Rows({"", "", "2010", "", "1989"});
    QTest::newRow("only line breaks") << "\r\n\r\n" << Rows({"", "", "20", "", y});
    QTest::newRow("lines beyond row 10 are dropped")
        << "1\n2\n3\n4\n5\n6\n7\n8\n9\n10"
        << Rows({"", "", "201", "2", "3", "4", "5", "6", "7", "8"});
  }

  void pastes() {
    QFETCH(QString, clipboard);
    QFETCH(QStringList, rows);
    Input(4)->setText(QStringLiteral("x"));
    Input(5)->setText(QStringLiteral("y"));
    QGuiApplication::clipboard()->setText(clipboard);
    Input(3)->setFocus();
    QTest::keyClicks(Input(3), QStringLiteral("20"));
    QTest::keyClick(Input(3), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(InputTexts(), rows);
    for (int row = 1; row <= 10; ++row) QCOMPARE(TextOf(Field(2 * row)), QString());
    QCOMPARE(QApplication::focusWidget(), Input(3));
  }

  // Ten lines into row 1 fill the ten rows; each field undoes its own paste.
  void tenLinesAndUndo() {
    QStringList lines;
    for (int row = 1; row <= 10; ++row) lines << QString::number(2000 + row);
    Input(2)->setText(QStringLiteral("old"));
    QGuiApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    RunUntilIdle();
    Form1->EditPaste1->trigger();  // Edit1 has the focus
    QCOMPARE(InputTexts(), lines);
    Input(2)->undo();
    QCOMPARE(TextOf(Input(2)), QStringLiteral("old"));
    Input(1)->undo();
    QCOMPARE(TextOf(Input(1)), QString());
    QCOMPARE(TextOf(Input(3)), QStringLiteral("2003"));
  }

  // Shift+Insert, the context menu's paste and the middle button's
  // selection take the same way.
  void otherWaysOfPasting_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Shift+Insert") << "Shift+Insert";
    QTest::newRow("context menu") << "menu";
    if (QGuiApplication::clipboard()->supportsSelection())
      QTest::newRow("middle button") << "middle";
  }

  void otherWaysOfPasting() {
    QFETCH(QString, how);
    const QString text = QStringLiteral("2010\r\n1989\r\n");
    Input(1)->setFocus();
    if (how == u"middle") {
      QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
      QTest::mouseClick(Input(1), Qt::MiddleButton);
    } else if (how == u"Shift+Insert") {
      QGuiApplication::clipboard()->setText(text);
      QTest::keyClick(Input(1), Qt::Key_Insert, Qt::ShiftModifier);
    } else {
      QGuiApplication::clipboard()->setText(text);
      QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // The paste entry, by its caption as the user sees it (Qt leaves out
        // its Ctrl+V while the window's Paste command has that shortcut).
        const QString caption = QCoreApplication::translate("QLineEdit", "&Paste");
        QAction* paste = nullptr;
        for (QAction* entry : menu->actions())
          if (entry->text().startsWith(caption)) paste = entry;
        QVERIFY(paste);
        paste->trigger();
        menu->close();
      });
      QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), Input(1)->mapToGlobal(QPoint(5, 5)));
      QApplication::sendEvent(Input(1), &event);
      RunUntilIdle();
    }
    QCOMPARE(InputTexts(), Rows({"2010", "1989"}));
  }

  // A result field takes no paste, by any way; the rows keep their texts.
  void resultFieldUnchanged() {
    Form1->Edit2->setText(QStringLiteral("平成22"));
    Form1->Edit2->setFocus();
    Form1->Edit2->setCursorPosition(0);
    QGuiApplication::clipboard()->setText(QStringLiteral("1\n2\n3"));
    Form1->EditPaste1->trigger();
    QTest::keyClick(Form1->Edit2, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(TextOf(Form1->Edit2), QStringLiteral("平成22"));
    QCOMPARE(InputTexts(), Rows({}));
  }

  // A spreadsheet cell pasted, then converted.
  void pastedCellConverts() {
    QGuiApplication::clipboard()->setText(QStringLiteral("2010\r\n"));
    QTest::keyClick(Input(1), Qt::Key_V, Qt::ControlModifier);
    ClickInWindow(Form1->Button1);
    QCOMPARE(TextOf(Form1->Edit2), QStringLiteral("平成22"));
  }

 private:
  TWindowOverTables window_;
};

HORONE_GUI_TEST_MAIN(TestPaste)
#include "test_paste.moc"
