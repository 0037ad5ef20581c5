// Bad input on the real window: a 1 MB paste (cut at the field's bound) and
// text that code page 932 cannot hold, each converted without harm to the
// fields or the tables.
#include <QClipboard>
#include <QCryptographicHash>


#include "GuiTest.h"
#include "Unit1.h"

namespace {

QByteArray TablesDigest() {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (const char* name : {"db/db1", "db/db2"}) {
    QFile file{QString::fromLatin1(name)};
    if (file.open(QIODevice::ReadOnly)) hash.addData(file.readAll());
  }
  return hash.result();
}

}  // namespace

class TestBadInput : public QObject {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(window_.Open()); }

  void cleanup() {
    window_.Close();
    QGuiApplication::clipboard()->clear();
  }

  void convert_data() {
    QTest::addColumn<QString>("pasted");
    QTest::newRow("1 MB paste") << QString(1 << 20, QLatin1Char('2'));
    QTest::newRow("1 MB paste of a found year first") << QStringLiteral("2010") + QString(1 << 20, QLatin1Char('0'));
    QTest::newRow("emoji") << QStringLiteral("😀");
    QTest::newRow("year and emoji") << QStringLiteral("2010😀");
    QTest::newRow("unpaired surrogate") << QString(QChar(0xD800));
  }

  // Row 1 gets the bad input by paste, row 2 a good one: row 1 is an error,
  // row 2 converts, the input stays as pasted and the tables are untouched.
  void convert() {
    QFETCH(QString, pasted);
    const QString input = pasted.left(TEdit::kFieldLength);
    const QByteArray before = TablesDigest();
    QGuiApplication::clipboard()->setText(pasted);
    QTest::mouseClick(Form1->Edit1, Qt::LeftButton);
    QTest::keyClick(Form1->Edit1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Form1->Edit1->text(), input);
    Form1->Edit3->setText(QStringLiteral("平成22"));

    TBoxRecorder boxes;
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QCOMPARE(int(boxes.requests.size()), 0);
    QCOMPARE(Form1->Edit2->text(), QStringLiteral("エラー"));
    QCOMPARE(ColorOf(Form1->Edit2), clWindow);
    QCOMPARE(Form1->Edit4->text(), QStringLiteral("2010"));
    QCOMPARE(Form1->Edit1->text(), input);
    QCOMPARE(TablesDigest(), before);
  }

 private:
  TWindowOverTables window_;
};

HORONE_GUI_TEST_MAIN(TestBadInput)
#include "test_badinput.moc"
