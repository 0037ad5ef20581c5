// The main window on the real TForm1: Convert on the fields, edit commands,
// hints, tooltips, keyboard and the exception display.
#include <QClipboard>
#include <QCursor>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>

#include <stdexcept>

#include "GuiTest.h"
#include "Unit1.h"

namespace {

const QString kInputToolTip =
    QStringLiteral("西暦・和暦の年、日付、年月、年度を入力\n（例：2010、平成22年4月1日、令和7年度）");
const QString kInputStatusTip =
    QStringLiteral("年・日付・年月・年度を変換（例：平成22、1989年1月7日、令和7年度）");

const QString kMissingText = QStringLiteral("データベースが存在しません！");
const QString kMissingCaption = QStringLiteral("エラー！");

// Tiny tables: one line each way.

QColor BaseOf(QWidget* widget) { return widget->palette().color(QPalette::Base); }

void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

// Types the text key by key (QTest::keyClicks takes Latin-1 only).
void Type(QWidget* widget, const QString& text) {
  for (const QChar c : text)
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void SetClipboard(const QString& text) {
  if (text.isNull())
    QGuiApplication::clipboard()->clear();
  else
    QGuiApplication::clipboard()->setText(text);
}

}  // namespace

class TestMainWindow : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(window_.Open());
  }

  void cleanup() {
    window_.Close();
    QGuiApplication::clipboard()->clear();
  }

  // Maximised by whatever means, the window is restored at its own size
  // and keeps its rows.
  void cannotBeMaximised() {
    const QSize size = Form1->size();
    Form1->Edit1->setText(QStringLiteral("2010"));
    Form1->showMaximized();
    QTRY_VERIFY(!Form1->isMaximized());
    QCOMPARE(Form1->size(), size);
    QCOMPARE(Form1->maximumSize(), size);
    QCOMPARE(TextOf(Form1->Edit1), QStringLiteral("2010"));
  }

  void startState() {
    QCOMPARE(Form1->windowTitle(), QStringLiteral("ホロネ"));
    // The design's height; wider by what dates need (test_fonts).
    QCOMPARE(Form1->centralWidget()->height(), 435);
    QVERIFY(Form1->centralWidget()->width() > 396);
    QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
    QVERIFY(!(Form1->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(Form1->windowFlags() & Qt::WindowMinimizeButtonHint);
    // The title bar's 16 px picture, and every size the launcher draws.
    const QIcon icon = Form1->windowIcon();
    QCOMPARE(icon.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32),
             QImage(QStringLiteral(":/images/horone16.xpm")).convertToFormat(QImage::Format_ARGB32));
    for (int size : {32, 48, 64, 128, 256})
      QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
    QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    QCOMPARE(Form1->StatusBar1->currentMessage(), QString());
    for (QAction* action : {Form1->EditUndo1, Form1->EditCut1, Form1->EditCopy1, Form1->EditDelete1})
      QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
    for (int row = 1; row <= 10; ++row) {
      TEdit* result = Field(2 * row);
      QVERIFY(result->isReadOnly());
      QCOMPARE(result->focusPolicy(), Qt::ClickFocus);
      QCOMPARE(ColorOf(result), cl3DLight);
      QCOMPARE(BaseOf(result), SystemColor(cl3DLight));
      QCOMPARE(TextOf(Field(2 * row - 1)), QString());
    }
    // Every component the commands and the next windows rely on, by name.
    for (const char* name :
         {"MainMenu1", "ActionList1", "StatusBar1", "File1", "Edit0", "N1",
          "GroupBox1", "Label0", "Label31", "Label30", "Edit20",
          "FileExit1", "EditCut1", "EditCopy1", "EditPaste1", "EditUndo1", "EditDelete1",
          "HelpContextAction1", "Help1", "ToolBar1",
          "ToolButton1", "ToolButton2", "ToolButton8", "ToolButton9", "Button1", "Button2"})
      QVERIFY2(Form1->findChild<QObject*>(QLatin1String(name)), name);
    QCOMPARE(Form1->Label2->text(), QStringLiteral("年      ⇒      変換後：   "));
    QCOMPARE(Form1->Edit0->actions().at(5), Form1->EditDelete1);
    QCOMPARE(Form1->EditDelete1->text(), QStringLiteral("削除(&D)"));
    QCOMPARE(Form1->EditDelete1->shortcut(), QKeySequence(Qt::Key_Delete));
  }

  // ---- Convert on the fields -------------------------------------------

  void convert_data() {
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<bool>("haveDb1");
    QTest::addColumn<bool>("haveDb2");
    QTest::addColumn<QStringList>("results");  // "" = blank
    QTest::addColumn<int>("messages");

    QTest::newRow("western year found") << QStringList{"2010"} << true << true
                                        << QStringList{"平成22"} << 0;
    QTest::newRow("era year found") << QStringList{"平成22"} << true << true
                                    << QStringList{"2010"} << 0;
    QTest::newRow("not found marked, empty rows blank")
        << QStringList{"1999", "", "abc", "", "2010"} << true << true
        << QStringList{"エラー", "", "エラー", "", "平成22"} << 0;
    QTest::newRow("era table missing at the empty row 2")
        << QStringList{"2010", "", "平成22"} << true << false
        << QStringList{"平成22", "", ""} << 1;
    QTest::newRow("western table missing ends the run at row 2")
        << QStringList{"平成22", "2010", "平成22"} << false << true
        << QStringList{"2010", "", ""} << 1;
    QTest::newRow("all empty, era table missing: one message")
        << QStringList{} << true << false << QStringList{} << 1;
  }

  void convert() {
    QFETCH(QStringList, inputs);
    QFETCH(bool, haveDb1);
    QFETCH(bool, haveDb2);
    QFETCH(QStringList, results);
    QFETCH(int, messages);
    if (!haveDb1) QVERIFY(QFile::remove(QStringLiteral("db/db1")));
    if (!haveDb2) QVERIFY(QFile::remove(QStringLiteral("db/db2")));
    while (inputs.size() < 10) inputs << QString();
    while (results.size() < 10) results << QString();

    for (int row = 1; row <= 10; ++row) {
      Click(Field(2 * row - 1));
      Type(Field(2 * row - 1), inputs[row - 1]);
    }
    TBoxRecorder boxes;
    QStringList shownAtMessage;
    boxes.onShow = [&](const TMessageBoxRequest&) {
      shownAtMessage.clear();
      for (int row = 1; row <= 10; ++row) shownAtMessage << TextOf(Field(2 * row));
    };

    // Twice: the second run blanks and shows the same again.
    for (int run = 1; run <= 2; ++run) {
      Click(Form1->Button1);
      QCOMPARE(int(boxes.requests.size()), messages * run);
      for (int row = 1; row <= 10; ++row) {
        TEdit* result = Field(2 * row);
        const bool shown = !results[row - 1].isEmpty();
        QCOMPARE(TextOf(result), results[row - 1]);
        QCOMPARE(ColorOf(result), shown ? clWindow : cl3DLight);
        QCOMPARE(BaseOf(result), SystemColor(shown ? clWindow : cl3DLight));
        QCOMPARE(TextOf(Field(2 * row - 1)), inputs[row - 1]);
      }
    }
    for (const TMessageBoxRequest& request : boxes.requests) {
      QCOMPARE(request.kind, mkMessage);
      QCOMPARE(request.type, MB_OK);
      QCOMPARE(request.text, kMissingText);
      QCOMPARE(request.caption, kMissingCaption);
    }
    if (messages) QCOMPARE(shownAtMessage, results);  // later rows were never converted
    QTRY_COMPARE(QApplication::focusWidget(), Form1->Button1);
  }

  // ㋿, which code page 932 cannot hold, is looked up as its compatibility
  // form 令和; a character without one that it holds stays an error.
  void compatibilityFormTyped() {
    window_.Close();
    QVERIFY(window_.Open(kDb1, QStringLiteral("令和7,2025\n")));
    Click(Form1->Edit1);
    Type(Form1->Edit1, QStringLiteral("㋿7"));
    Click(Form1->Edit3);
    Type(Form1->Edit3, QStringLiteral("😀7"));
    Click(Form1->Button1);
    QCOMPARE(TextOf(Form1->Edit2), QStringLiteral("2025"));
    QCOMPARE(TextOf(Form1->Edit4), QStringLiteral("エラー"));
    QCOMPARE(Form1->Edit1->text(), QStringLiteral("㋿7"));  // the field keeps what was typed
  }

  // ---- Standard edit commands -----------------------------------------

  void editCommandState_data() {
    QTest::addColumn<QString>("focus");      // control clicked last
    QTest::addColumn<QString>("text");       // typed into an input, set in a result
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("clipboard");  // null: no text
    QTest::addColumn<QList<bool>>("enabled");  // undo, cut, copy, paste, delete

    QTest::newRow("input, typed, no selection") << "Edit1" << "2010" << false << "x"
                                                << QList<bool>{true, false, false, true, false};
    QTest::newRow("input, selection, no clipboard text")
        << "Edit3" << "2010" << true << QString() << QList<bool>{true, true, true, false, true};
    QTest::newRow("result field with selection: no paste")
        << "Edit2" << "平成22" << true << "x" << QList<bool>{false, true, true, false, true};
    QTest::newRow("result field, no selection: no paste")
        << "Edit4" << "平成22" << false << "x" << QList<bool>{false, false, false, false, false};
    QTest::newRow("empty input, no clipboard text")
        << "Edit1" << "" << false << QString() << QList<bool>{false, false, false, false, false};
    QTest::newRow("button has the focus") << "Button1" << "" << false << "x"
                                          << QList<bool>{false, false, false, false, false};
  }

  void editCommandState() {
    QFETCH(QString, focus);
    QFETCH(QString, text);
    QFETCH(bool, selectAll);
    QFETCH(QString, clipboard);
    QFETCH(QList<bool>, enabled);
    SetClipboard(clipboard);
    auto* control = Form1->findChild<QWidget*>(focus);
    QVERIFY(control);
    Click(control);
    if (auto* edit = qobject_cast<TEdit*>(control)) {
      if (edit->isReadOnly())
        edit->setText(text);
      else
        Type(edit, text);
      if (selectAll) edit->selectAll();
    }
    RunUntilIdle();

    const QList<QAction*> actions{Form1->EditUndo1, Form1->EditCut1, Form1->EditCopy1,
                                  Form1->EditPaste1, Form1->EditDelete1};
    // The Edit menu's entries are these actions.
    QList<QAction*> entries = Form1->Edit0->actions();
    entries.removeIf([](const QAction* entry) { return entry->isSeparator(); });
    const QList<QToolButton*> buttons{Form1->ToolButton3, Form1->ToolButton4, Form1->ToolButton5,
                                      Form1->ToolButton6, Form1->ToolButton7};
    for (int i = 0; i < 5; ++i) {
      QVERIFY2(actions[i]->isEnabled() == enabled[i], qPrintable(actions[i]->objectName()));
      QCOMPARE(entries[i]->isEnabled(), enabled[i]);
      QCOMPARE(buttons[i]->isEnabled(), enabled[i]);
    }
    QVERIFY(Form1->FileExit1->isEnabled());
    QVERIFY(Form1->ToolButton1->isEnabled());
    QVERIFY(Form1->ToolButton9->isEnabled());
    QVERIFY(Form1->HelpContextAction1->isEnabled());
  }

  void editKeys_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");  // -1: all selected
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("clipboardAfter");  // null: no text

    const int ctrl = Qt::ControlModifier;
    QTest::newRow("Del without selection keeps the text")
        << 1 << "2010" << 0 << "x" << int(Qt::Key_Delete) << 0 << "2010" << "x";
    QTest::newRow("Del removes the selection")
        << 1 << "2010" << -1 << "x" << int(Qt::Key_Delete) << 0 << "" << "x";
    QTest::newRow("Ctrl+V inserts at the caret")
        << 1 << "20" << 2 << "10" << int(Qt::Key_V) << ctrl << "2010" << "10";
    QTest::newRow("Ctrl+V replaces the selection")
        << 1 << "1999" << -1 << "平成22" << int(Qt::Key_V) << ctrl << "平成22" << "平成22";
    QTest::newRow("Ctrl+V without clipboard text does nothing")
        << 1 << "20" << 2 << QString() << int(Qt::Key_V) << ctrl << "20" << QString();
    QTest::newRow("Ctrl+X moves the selection")
        << 1 << "2010" << -1 << QString() << int(Qt::Key_X) << ctrl << "" << "2010";
    QTest::newRow("Ctrl+Z undoes the typing")
        << 1 << "2010" << 4 << "x" << int(Qt::Key_Z) << ctrl << "" << "x";
    QTest::newRow("result: Ctrl+C copies the selection")
        << 2 << "平成22" << -1 << "x" << int(Qt::Key_C) << ctrl << "平成22" << "平成22";
    QTest::newRow("result: Ctrl+X changes nothing")
        << 2 << "平成22" << -1 << "x" << int(Qt::Key_X) << ctrl << "平成22" << "x";
    QTest::newRow("result: Del changes nothing")
        << 2 << "平成22" << -1 << "x" << int(Qt::Key_Delete) << 0 << "平成22" << "x";
    QTest::newRow("result: Ctrl+V changes nothing")
        << 2 << "平成22" << 0 << "x" << int(Qt::Key_V) << ctrl << "平成22" << "x";
  }

  void editKeys() {
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, clipboard);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, after);
    QFETCH(QString, clipboardAfter);
    SetClipboard(clipboard);
    TEdit* edit = Field(field);
    Click(edit);
    if (edit->isReadOnly())
      edit->setText(text);
    else
      Type(edit, text);
    if (caret < 0)
      edit->selectAll();
    else
      edit->setCursorPosition(caret);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(TextOf(edit), after);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const bool hasText = data && data->hasText();
    QCOMPARE(hasText, !clipboardAfter.isNull());
    if (hasText) QCOMPARE(QGuiApplication::clipboard()->text(), clipboardAfter);
  }

  // ---- Hints and tooltips ---------------------------------------------

  void statusHint_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPoint>("at");  // (-1,-1): the control's centre
    QTest::addColumn<QString>("hint");
    const QPoint centre(-1, -1);
    QTest::newRow("greyed ToolButton4") << "ToolButton4" << centre
                                        << "選択部分を切り取り、クリップボードに送る";
    QTest::newRow("ToolButton1") << "ToolButton1" << centre << "アプリケーションを終了する";
    QTest::newRow("ToolButton9") << "ToolButton9" << centre << "バージョン情報を表示する";
    QTest::newRow("Button1") << "Button1" << centre
                             << "変換処理を行う（最大で10項目の一括変換が可能）";
    QTest::newRow("Button2") << "Button2" << centre << "初期状態に戻す";
    QTest::newRow("input field") << "Edit1" << centre << kInputStatusTip;
    QTest::newRow("input field, row 10") << "Edit19" << centre << kInputStatusTip;
    QTest::newRow("result field") << "Edit20" << centre << "";
    QTest::newRow("label") << "Label31" << centre << "";
    QTest::newRow("group box") << "GroupBox1" << QPoint(6, 300) << "";
    QTest::newRow("toolbar separator") << "ToolButton8" << centre << "";
  }

  void statusHint() {
    QFETCH(QString, control);
    QFETCH(QPoint, at);
    QFETCH(QString, hint);
    auto* widget = Form1->findChild<QWidget*>(control);
    QVERIFY(widget);
    // Start from a control with a hint, so that every case is a change.
    QTest::mouseMove(Form1->Button2, QPoint(5, 5));
    RunUntilIdle();
    QCOMPARE(Form1->StatusBar1->currentMessage(), QStringLiteral("初期状態に戻す"));
    QTest::mouseMove(widget, at.x() < 0 ? widget->rect().center() : at);
    RunUntilIdle();
    QCOMPARE(Form1->StatusBar1->currentMessage(), hint);
  }

  void menuHint_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("entry");  // empty: none highlighted
    QTest::addColumn<QString>("hint");
    QTest::newRow("EditCut1") << "Edit0" << "EditCut1" << "選択部分を切り取り、クリップボードに送る";
    QTest::newRow("EditDelete1") << "Edit0" << "EditDelete1" << "選択部分を削除する";
    QTest::newRow("FileExit1") << "File1" << "FileExit1" << "アプリケーションを終了する";
    QTest::newRow("HelpContextAction1") << "Help1" << "HelpContextAction1" << "バージョン情報を表示する";
    QTest::newRow("nothing highlighted") << "Edit0" << "" << "";
  }

  void menuHint() {
    QFETCH(QString, menu);
    QFETCH(QString, entry);
    QFETCH(QString, hint);
    QTest::mouseMove(Form1->Button2, QPoint(5, 5));
    RunUntilIdle();
    auto* popup = Form1->findChild<QMenu*>(menu);
    QVERIFY(popup);
    Form1->MainMenu1->setActiveAction(popup->menuAction());  // opened from the bar
    QTRY_VERIFY(popup->isVisible());
    if (!entry.isEmpty()) popup->setActiveAction(Form1->findChild<QAction*>(entry));
    RunUntilIdle();
    QCOMPARE(Form1->StatusBar1->currentMessage(), hint);
    popup->hide();
    QTest::mouseMove(Form1->Label31, QPoint(5, 5));
    RunUntilIdle();
    QCOMPARE(Form1->StatusBar1->currentMessage(), QString());
  }

  void tooltip_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("tip");  // empty: no tooltip
    QTest::newRow("ToolButton1") << "ToolButton1" << "終了";
    QTest::newRow("ToolButton3") << "ToolButton3" << "元に戻す (Ctrl+Z)";
    QTest::newRow("ToolButton4") << "ToolButton4" << "切り取り (Ctrl+X)";
    QTest::newRow("ToolButton5") << "ToolButton5" << "コピー (Ctrl+C)";
    QTest::newRow("ToolButton6") << "ToolButton6" << "貼り付け (Ctrl+V)";
    QTest::newRow("ToolButton7") << "ToolButton7" << "削除 (Del)";
    QTest::newRow("ToolButton9") << "ToolButton9" << "バージョン情報";
    QTest::newRow("Button1") << "Button1" << "変換処理を行う（最大で10項目の一括変換が可能）";
    QTest::newRow("Button2") << "Button2" << "初期状態に戻す";
    QTest::newRow("input field") << "Edit1" << kInputToolTip;
    QTest::newRow("input field, row 10") << "Edit19" << kInputToolTip;
    QTest::newRow("result field") << "Edit2" << "";
    QTest::newRow("label") << "Label1" << "";
    QTest::newRow("group box") << "GroupBox1" << "";
  }

  void tooltip() {
    QFETCH(QString, control);
    QFETCH(QString, tip);
    auto* widget = Form1->findChild<QWidget*>(control);
    QVERIFY(widget);
    QToolTip::hideText();
    const QPoint local = widget->rect().center();
    QHelpEvent event(QEvent::ToolTip, local, widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &event);
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tip);
    QToolTip::hideText();
  }

  // ---- Keyboard ----------------------------------------------------------

  void tabOrder() {
    QStringList expected;
    for (int n = 3; n <= 19; n += 2) expected << QStringLiteral("Edit%1").arg(n);
    expected << "Button1" << "Button2" << "Edit1";
    QCOMPARE(QApplication::focusWidget(), Form1->Edit1);
    Form1->Edit3->setText(QStringLiteral("2010"));
    for (const QString& name : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), name);
      if (name == u"Edit3") QCOMPARE(Form1->Edit3->selectedText(), QStringLiteral("2010"));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), Form1->Button2);
  }

  void enterAndEscRunNothing() {
    Type(Form1->Edit1, QStringLiteral("2010"));
    TBoxRecorder boxes;
    QTest::keyClick(Form1->Edit1, Qt::Key_Return);
    QTest::keyClick(Form1->Edit1, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(Form1->Edit1, Qt::Key_Escape);
    QCOMPARE(TextOf(Form1->Edit2), QString());
    QCOMPARE(ColorOf(Form1->Edit2), cl3DLight);
    QCOMPARE(TextOf(Form1->Edit1), QStringLiteral("2010"));
    QVERIFY(boxes.requests.empty());
    QVERIFY(Form1->isVisible());
  }

  void exitCommand() {
    Form1->FileExit1->trigger();
    QVERIFY(!Form1->isVisible());
    // The last window closed ends the loop.
    QVERIFY(QApplication::quitOnLastWindowClosed());
  }

  // ---- Exceptions in handlers -------------------------------------------

  void exceptionInHandler_data() {
    QTest::addColumn<int>("kind");  // 0 Exception, 1 std::exception, 2 other
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("full stop appended") << 0 << "失敗" << "失敗.";
    QTest::newRow("ends in a full stop") << 0 << "failed." << "failed.";
    QTest::newRow("ends below the full stop") << 0 << "failed!" << "failed!";
    QTest::newRow("empty message, empty box") << 0 << "" << "";
    QTest::newRow("standard exception") << 1 << "bad" << "bad.";
    QTest::newRow("not an exception class") << 2 << "" << "";
  }

  void exceptionInHandler() {
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    auto* button = new QPushButton(QStringLiteral("x"), Form1->centralWidget());
    button->setGeometry(10, 380, 40, 20);
    button->show();
    QObject::connect(button, &QPushButton::clicked, Form1, [&] {
      Form1->Edit2->setText(QStringLiteral("changed"));
      if (kind == 0) throw Exception(message);
      if (kind == 1) throw std::runtime_error(message.toStdString());
      throw 42;
    });
    TBoxRecorder boxes;
    Click(button);
    QCOMPARE(int(boxes.requests.size()), 1);
    QCOMPARE(boxes.requests[0].kind, mkException);
    QCOMPARE(boxes.requests[0].type, MB_OK);
    QCOMPARE(boxes.requests[0].caption, QStringLiteral("ホロネ"));
    QCOMPARE(boxes.requests[0].text, shown);
    QCOMPARE(TextOf(Form1->Edit2), QStringLiteral("changed"));  // kept as the handler left it

    // The window goes on working.
    Type(Form1->Edit1, QStringLiteral("2010"));
    Click(Form1->Button1);
    QCOMPARE(TextOf(Form1->Edit2), QStringLiteral("平成22"));
    QCOMPARE(int(boxes.requests.size()), 1);
  }

 private:
  TWindowOverTables window_;
};

HORONE_GUI_TEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
