#include "ScriptedPrompts.h"
#include "output/DataReport1.h"
#include "output/registerTexts.h"

#include <QBuffer>
#include <QFontInfo>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QDate printed(2009, 10, 21);

RegisterData numberedRows(int count)
{
    RegisterData data;
    for (int i = 1; i <= count; ++i)
        data.rows << RegisterRow{u"E%1"_s.arg(i, 4, 10, QLatin1Char('0')), u"員工"_s, u"1234567890"_s, 100, u"薪資"_s};
    data.headCount = count;
    return data;
}

QList<ReportPage> pagesOf(const RegisterData& data)
{
    return DataReport1(data, printed).report().paginate(BandedReport::pageHeight());
}

QString textOf(const ReportPage& page, const QString& name)
{
    const ReportControl* control = page.find(name);
    return control ? control->text : u"<missing>"_s;
}

} // namespace

class tst_DataReport1 : public QObject {
    Q_OBJECT

private slots:
    // The spaced column headings are wider than their boxes in these faces:
    // they keep their characters whole with a gap between them, and a gap
    // before the next column's heading, whose box nearly touches theirs.
    void headingsKeepAGapToTheNextColumn()
    {
        const ReportPage page = pagesOf(numberedRows(1)).constFirst();
        qreal previousRight = 0;
        for (const char* name : {"Label6", "Label7", "Label8", "Label9", "Label10"}) {
            const ReportControl* heading = page.find(QString::fromLatin1(name));
            QVERIFY(heading);
            const SpacedText fit = BandedReport::fit(*heading);
            QCOMPARE(fit.narrowing(), 1.0);
            QVERIFY2(fit.blank() >= 20, name);  // a point between characters
            const qreal room = heading->box.width() - fit.width();
            const qreal left = heading->box.left()
                               + (heading->alignment & Qt::AlignRight     ? room
                                  : heading->alignment & Qt::AlignHCenter ? room / 2
                                                                          : 0);
            QVERIFY2(left - previousRight >= 120, name);  // half a character at least
            previousRight = left + fit.width();
            QVERIFY2(previousRight <= heading->box.left() + heading->box.width(), name);
        }
    }

    // Three employees, one with amount 0: the store leaves that one out and
    // the register prints two lines, the head count and the sum.
    void printsLinesHeadCountAndSum()
    {
        RegisterData data;
        data.rows << RegisterRow{u"E01"_s, u"陳大華"_s, u"1234567890"_s, 1198067, u"十月薪資"_s}
                  << RegisterRow{u"E03"_s, QVariant(), QVariant(), 36500, QVariant()};
        data.headCount = 2;

        const QList<ReportPage> pages = pagesOf(data);

        QCOMPARE(pages.size(), 1);
        const ReportPage& page = pages.first();
        QCOMPARE(page.texts(u"Text1"_s), QStringList({u"E01"_s, u"E03"_s}));
        QCOMPARE(page.texts(u"Text3"_s), QStringList({u"陳大華"_s, QString()}));
        QCOMPARE(page.texts(u"Text4"_s), QStringList({u"12-3-4567890"_s, QString()}));
        QCOMPARE(page.texts(u"Text2"_s), QStringList({u"1,198,067"_s, u"36,500"_s}));
        QCOMPARE(page.texts(u"Text5"_s), QStringList({u"十月薪資"_s, QString()}));
        QCOMPARE(textOf(page, u"Label13"_s), RegisterTexts::totalLabel);
        QCOMPARE(textOf(page, u"Label17"_s), u"2"_s);
        QCOMPARE(textOf(page, u"Label14"_s), RegisterTexts::persons);
        QCOMPARE(textOf(page, u"Function1"_s), u"$1,234,567"_s);
        QCOMPARE(textOf(page, u"Label11"_s), RegisterTexts::signature);
        QCOMPARE(textOf(page, u"Label1"_s), u"委託長衡商銀    薪資轉帳清冊"_s);
        QCOMPARE(textOf(page, u"Label12"_s), u"2009/10/21"_s);

        // Detail lines follow one another under the 1545-twip page header.
        QList<int> tops;
        for (const ReportControl& control : page.controls) {
            if (control.name == u"Text1"_s)
                tops << control.box.top();
        }
        QCOMPARE(tops, QList<int>({1545, 1545 + 360}));
        // The footer sits right under the last line.
        QCOMPARE(page.find(u"Line2"_s)->box.top(), 1545 + 2 * 360);
        QCOMPARE(page.find(u"Function1"_s)->alignment, Qt::AlignRight);
    }

    // The page header repeats with the page number counting from 1, lines
    // break where the page is full, and the footer comes once after the last
    // line, on a page of its own when it no longer fits.
    void paginates_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("linesPerPage");
        QTest::newRow("empty register") << 0 << QList<int>{0};
        QTest::newRow("footer just fits") << 31 << QList<int>{31};
        QTest::newRow("footer to next page") << 32 << QList<int>{32, 0};
        QTest::newRow("full first page") << 34 << QList<int>{34, 0};
        QTest::newRow("one line over") << 35 << QList<int>{34, 1};
        QTest::newRow("three pages") << 80 << QList<int>{34, 34, 12};
    }
    void paginates()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, linesPerPage);

        const QList<ReportPage> pages = pagesOf(numberedRows(rows));

        QList<int> counted;
        QStringList ids;
        for (const ReportPage& page : pages) {
            const int number = int(counted.size()) + 1;
            counted << int(page.texts(u"Text1"_s).size());
            ids << page.texts(u"Text1"_s);
            QCOMPARE(textOf(page, u"Label5"_s), QString::number(number));
            QCOMPARE(textOf(page, u"Label1"_s), RegisterTexts::title);
            QCOMPARE(textOf(page, u"Label9"_s), RegisterTexts::headingAmount);
            QCOMPARE(page.find(u"Function1"_s) != nullptr, number == pages.size());
            for (const ReportControl& control : page.controls)
                QVERIFY2(control.box.bottom() < BandedReport::pageHeight(), qPrintable(control.name));
        }
        QCOMPARE(counted, linesPerPage);
        QStringList expected;
        for (const RegisterRow& row : numberedRows(rows).rows)
            expected << row.id;
        QCOMPARE(ids, expected);
        QCOMPARE(textOf(pages.last(), u"Label17"_s), QString::number(rows));
    }

    void fontsAsDesigned()
    {
        const ReportPage page = pagesOf(numberedRows(1)).first();
        QCOMPARE(page.find(u"Label1"_s)->font.family(), u"標楷體"_s);
        QCOMPARE(page.find(u"Label1"_s)->font.pointSizeF(), 14.4);
        for (const QString& name : {u"Label5"_s, u"Text3"_s, u"Label17"_s}) {
            QCOMPARE(page.find(name)->font.family(), u"新細明體"_s);
            QCOMPARE(page.find(name)->font.pointSizeF(), 12.0);
            QCOMPARE(page.find(name)->font.weight(), QFont::Normal);
        }
        // The faces the register names reach the installed Ming and Kai faces.
        QCOMPARE(QFontInfo(page.find(u"Text3"_s)->font).family(), u"AR PL UMing TW"_s);
        QCOMPARE(QFontInfo(page.find(u"Label1"_s)->font).family(), u"AR PL UKai TW"_s);
    }

    // A text is shaped once for the PDF it is painted on; it must measure
    // as the font does on the screen, blanks at either end included, or the
    // fit (and so where the characters stand) would change.
    void textsShapedForThePdfMeasureAsTheFont_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << u"E000123"_s;
        QTest::newRow("Chinese") << u"很長很長很長很長很長的摘要說明文字"_s;
        QTest::newRow("blanks inside") << u"姓              名"_s;
        QTest::newRow("blanks at both ends") << u" 前後空白 "_s;
        QTest::newRow("only blanks") << u"   "_s;
        QTest::newRow("empty") << QString();
    }

    void textsShapedForThePdfMeasureAsTheFont()
    {
        QFETCH(QString, text);
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter writer(&pdf);
        ReportControl control{u"Text5"_s, QRect(0, 0, 100000, 285), text,
                              BandedReport::font({u"新細明體"_s}, 12), Qt::AlignLeft, false};
        const SpacedText onScreen = BandedReport::fit(control);
        QFont twips = control.font;
        twips.setPixelSize(240);
        const SpacedText forPdf = BandedReport::fit(control, twips, &writer);
        QCOMPARE(forPdf.width(), QFontMetricsF(twips).horizontalAdvance(text));
        QCOMPARE(forPdf.width(), onScreen.width());
        QCOMPARE(forPdf.blank(), onScreen.blank());
    }

    // An all-zero file gives a register without lines; it still paints.
    void emptyRegisterRenders()
    {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        int pages = 0;
        {
            QPdfWriter writer(&pdf);
            pages = DataReport1(RegisterData{}, printed).render(writer);
        }
        QCOMPARE(pages, 1);
        QVERIFY(pdf.data().startsWith("%PDF"));
        QCOMPARE(pagesOf(RegisterData{}).first().texts(u"Function1"_s), QStringList{u"$0"_s});
    }

    void previewIsCaptionedAndPaintsEveryPage()
    {
        ScriptedPrompts prompts;
        QString caption;
        int previewPages = 0;
        prompts.dialogHandlers << [&](QDialog& dialog) {
            caption = dialog.windowTitle();
            auto* preview = dialog.findChild<QPrintPreviewWidget*>();
            QVERIFY(preview);
            previewPages = preview->pageCount();
            dialog.reject();
        };
        DataReport1(numberedRows(35), printed).Show(nullptr);
        QCOMPARE(caption, u"預覽列印"_s);
        QCOMPARE(previewPages, 2);
    }
};

QTEST_MAIN(tst_DataReport1)
#include "tst_DataReport1.moc"
