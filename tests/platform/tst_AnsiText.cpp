#include "platform/AnsiText.h"

#include <QTest>

class tst_AnsiText : public QObject {
    Q_OBJECT
private slots:
    void encodesBig5()
    {
        QCOMPARE(AnsiText::encode(QStringLiteral("十月薪資")), QByteArray::fromHex("A451A4EBC17EB8EA"));
        QCOMPARE(AnsiText::encode(QStringLiteral("A1 ")), QByteArray("A1 "));
    }
    void decodesWhatItEncodes()
    {
        const QString text = QStringLiteral("許功蓋 薪資轉帳");
        QCOMPARE(AnsiText::decode(AnsiText::encode(text)), text);
        // The second byte of 許 is a backslash in Big5.
        QCOMPARE(AnsiText::encode(QStringLiteral("許")).at(1), '\\');
    }
    void refusesCharactersWithoutBig5Form()
    {
        QVERIFY(AnsiText::canEncode(QStringLiteral("王小明")));
        QVERIFY(!AnsiText::canEncode(QStringLiteral("王😀")));
        QVERIFY(!AnsiText::encodeExact(QStringLiteral("김")).has_value());
    }
    // The converters are kept between calls: a refusal or a cut-off double
    // byte must not leak into the next text.
    void eachCallStartsClean()
    {
        QVERIFY(!AnsiText::encodeExact(QStringLiteral("王😀")).has_value());
        QCOMPARE(AnsiText::encodeExact(QStringLiteral("十月")), QByteArray::fromHex("A451A4EB"));
        AnsiText::decode(QByteArray::fromHex("A4"));  // a lead byte alone
        QCOMPARE(AnsiText::decode(QByteArray::fromHex("A451")), QStringLiteral("十"));
    }
};

QTEST_GUILESS_MAIN(tst_AnsiText)
#include "tst_AnsiText.moc"
