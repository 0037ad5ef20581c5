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

  // A day before 1873 through the month table (db/db4): 元禄15年12月14日
  // was 1703-01-30.
  void oldDateTyped() {
    window_.Close();
    QVERIFY(window_.Open(QStringLiteral("1702,元禄15\n1703,元禄16\n"),
                         QStringLiteral("元禄15,1702\n元禄16,1703\n")));
    QVERIFY(WriteEraDays(QStringLiteral("元禄,16881023\n明治,18681023\n明治,18730101,gregorian\n")));
    QFile months(QStringLiteral("db/db4"));
    QVERIFY(months.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The month table of 元禄's years (from db/db4), ending with 1704's first day.
    const char* const kMonths =
        "1688,16880202,010010101110\n"
        "1689,16890121,1010010101110,1\n"
        "1690,16900209,101001001101\n"
        "1691,16910129,1101001001101,8\n"
        "1692,16920217,101100100101\n"
        "1693,16930205,110101010010\n"
        "1694,16940125,1101101010100,5\n"
        "1695,16950213,101101011010\n"
        "1696,16960203,100101101101\n"
        "1697,16970123,0100101011011,2\n"
        "1698,16980211,010010011011\n"
        "1699,16990131,1010010010111,9\n"
        "1700,17000219,101001001011\n"
        "1701,17010208,101010100101\n"
        "1702,17020128,1011010100101,8\n"
        "1703,17030216,011011010100\n"
        "1704,17040205\n";
    QVERIFY(months.write(kMonths) > 0);
    months.close();
    Type(Form1->Edit1, QStringLiteral("元禄15年12月14日"));
    Type(Form1->Edit3, QStringLiteral("1703/1/30"));
    Type(Form1->Edit5, QStringLiteral("元禄15年12月31日"));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(TextOf(Form1->Edit2), QStringLiteral("1703"));
    QCOMPARE(TextOf(Form1->Edit4), QStringLiteral("元禄15"));
    QCOMPARE(TextOf(Form1->Edit6), QStringLiteral("エラー"));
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
