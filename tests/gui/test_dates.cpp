// A date typed into a row of the real window converts to the year of the
// other count on that day; the era days are read beside the tables.

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include "GuiTest.h"

namespace {

// Types the text key by key (QTest::keyClicks takes Latin-1 only).
void Type(QWidget* widget, const QString& text) {
  for (const QChar c : text)
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

bool WriteEraDays(const QString& text) {
  QFile file(QStringLiteral("db/db3"));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const std::string bytes = ToCp932(text);
  return file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

}  // namespace

class TestDates : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(window_.Open(QStringLiteral("1988,昭和63\n1989,平成1\n"),
                         QStringLiteral("昭和64,1989\n平成1,1989\n昭和六十四,1989\n")));
  }
  void cleanup() { window_.Close(); }

  void datesTyped() {
    QVERIFY(WriteEraDays(QStringLiteral("昭和,19261225\n平成,19890108\n")));
    const QString inputs[] = {QStringLiteral("1989年1月7日"), QStringLiteral("1989/1/8"),
                              QStringLiteral("昭和六十四年一月七日"),  // 20 bytes
                              QStringLiteral("1989/2/30"), QStringLiteral(" 1989 年 ")};
    const QString results[] = {QStringLiteral("昭和64"), QStringLiteral("平成1"),
                               QStringLiteral("1989"), QStringLiteral("エラー"),
                               QStringLiteral("平成1")};
    for (int row = 0; row < 5; ++row) {
      QTest::mouseClick(Field(2 * row + 1), Qt::LeftButton);
      Type(Field(2 * row + 1), inputs[row]);
    }
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    for (int row = 0; row < 5; ++row) QCOMPARE(TextOf(Field(2 * row + 2)), results[row]);
  }

  // Every example the input fields' hints give converts with the installed
  // tables.
  void hintExamplesConvert() {
    window_.Close();
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QStringLiteral(HORONE_SOURCE_DIR)));
    const auto back = qScopeGuard([&] {
      CloseMainWindow();
      QDir::setCurrent(previous);
      QVERIFY(window_.Open());
    });
    QVERIFY(OpenMainWindow());
    QStringList examples;
    for (const QString& hint : {Form1->Edit1->toolTip(), Form1->Edit1->statusTip()}) {
      const qsizetype from = hint.indexOf(u"例：");
      QVERIFY2(from >= 0, qPrintable(hint));
      examples << hint.mid(from + 2).remove(u'）').split(u'、');
    }
    QVERIFY(examples.size() >= 4 && examples.size() <= 10);
    for (int row = 1; row <= examples.size(); ++row) {
      QTest::mouseClick(Field(2 * row - 1), Qt::LeftButton);
      Type(Field(2 * row - 1), examples[row - 1]);
    }
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    for (int row = 1; row <= examples.size(); ++row) {
      const QString result = TextOf(Field(2 * row));
      QVERIFY2(!result.isEmpty() && result != u"エラー",
               qPrintable(examples[row - 1] + QStringLiteral(" → ") + result));
    }
  }

  // Without the era days a date is an error and a year still converts.
  void withoutEraDays() {
    Type(Form1->Edit1, QStringLiteral("1989年1月7日"));
    Type(Form1->Edit3, QStringLiteral("1989 "));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(TextOf(Form1->Edit2), QStringLiteral("エラー"));
    QCOMPARE(TextOf(Form1->Edit4), QStringLiteral("平成1"));
  }

 private:
  TWindowOverTables window_;
};

HORONE_GUI_TEST_MAIN(TestDates)
#include "test_dates.moc"
