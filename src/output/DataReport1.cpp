/*
 * Turns the register's rows into bands of boxed texts and rules, which BandedReport lays out and
 * paints on the device it is given. The page header and report footer are built together with the
 * report, the detail bands one by one as the pages are laid out. A PDF takes the same path: its
 * bytes are painted into memory through render, and only then go to a file.
 */
#include "output/DataReport1.h"

#include "output/RegisterFormat.h"
#include "output/registerTexts.h"
#include "platform/Failure.h"
#include "platform/Fonts.h"
#include "platform/SharedTexts.h"
#include "platform/WholeFile.h"
#include "rules/HistoryDate.h"

#include <QBuffer>
#include <QPdfWriter>

namespace {

// In twips: 8504 is about 15 cm and fits the roughly 9026 that upright A4 leaves between margins
// of 1440.
constexpr int reportWidth = 8504;
constexpr int lineHeight = 285;
constexpr qreal bodyPoints = 12;

QFont bodyTextFont()
{
    return BandedReport::font({SharedTexts::mingFont}, bodyPoints);
}

ReportControl text(const QString& name, int left, int top, int width, const QString& value,
                   Qt::Alignment alignment = Qt::AlignLeft, int height = lineHeight)
{
    // Filled by position, so the order must stay that of ReportControl's fields. A caller may
    // replace the body font afterwards, as pageHeader does.
    return ReportControl{name, QRect(left, top, width, height), value, bodyTextFont(), alignment, false};
}

ReportControl rule(const QString& name, int top)
{
    return ReportControl{name, QRect(0, top, reportWidth, 0), {}, {}, Qt::AlignLeft, true};
}

ReportBand pageHeader(const QDate& printed)
{
    using namespace RegisterTexts;
    ReportControl label1 = text(QStringLiteral("Label1"), 1850, 0, 4500, title);
    label1.font = BandedReport::font({SharedTexts::kaiFont}, 14.4);
    // Verdana has no Chinese; the Ming face draws what it lacks.
    ReportControl label3 = text(QStringLiteral("Label3"), 6480, 500, 795, pageLabel);
    label3.font = BandedReport::font({SharedTexts::verdanaFont, SharedTexts::mingFont}, bodyPoints);
    // The band ends 45 twips below Line1 at 1500, which keeps the first detail row clear of the
    // rule. The headings start where the detail boxes do, within a few twips, so a column moved
    // here must be moved in detail too.
    return ReportBand{1545, {
        label1,
        label3,
        text(QStringLiteral("Label15"), 7300, 500, 300, pageBefore),
        text(QStringLiteral("Label5"), 7600, 500, 570, QStringLiteral("%p"), Qt::AlignHCenter),
        text(QStringLiteral("Label16"), 8200, 500, 300, pageAfter),
        text(QStringLiteral("Label2"), 567, 802, 1245, transferDate),
        text(QStringLiteral("Label4"), 6000, 802, 1245, printDate),
        text(QStringLiteral("Label12"), 7370, 802, 1140, HistoryDate::shortText(printed)),
        rule(QStringLiteral("Line3"), 1100),
        text(QStringLiteral("Label6"), 0, 1134, 1695, headingId, Qt::AlignHCenter),
        text(QStringLiteral("Label7"), 1701, 1134, 1695, headingName),
        text(QStringLiteral("Label8"), 3402, 1134, 1695, headingAccount),
        text(QStringLiteral("Label9"), 5102, 1134, 1500, headingAmount, Qt::AlignRight),
        text(QStringLiteral("Label10"), 6803, 1134, 1680, headingMemo),
        rule(QStringLiteral("Line1"), 1500),
    }};
}

ReportBand detail(const RegisterRow& row)
{
    // Texts 285 high in a band of 360 leave 75 twips between one row and the next.
    return ReportBand{360, {
        text(QStringLiteral("Text1"), 0, 0, 1701, row.id, Qt::AlignHCenter),
        text(QStringLiteral("Text3"), 1701, 0, 1710, row.name.toString()),
        text(QStringLiteral("Text4"), 3402, 0, 1695, RegisterFormat::account(row.acno)),
        text(QStringLiteral("Text2"), 5102, 0, 1500, RegisterFormat::amount(row.amount), Qt::AlignRight),
        text(QStringLiteral("Text5"), 6800, 0, 1650, row.memo.toString()),
    }};
}

ReportBand reportFooter(const RegisterData& data)
{
    using namespace RegisterTexts;
    // Function1 repeats the left edge, width and right alignment of the amount column, so the
    // total stands under the amounts.
    return ReportBand{1215, {
        rule(QStringLiteral("Line2"), 0),
        text(QStringLiteral("Label13"), 850, 50, 795, totalLabel),
        text(QStringLiteral("Label17"), 1701, 50, 1134, QString::number(data.headCount), Qt::AlignHCenter, 240),
        text(QStringLiteral("Label14"), 2835, 50, 570, persons),
        text(QStringLiteral("Function1"), 5102, 50, 1500, RegisterFormat::sum(data.total()), Qt::AlignRight),
        text(QStringLiteral("Label11"), 0, 567, 1800, signature),
    }};
}

} // namespace

DataReport1::DataReport1(RegisterData data, QDate printed)
    : m_data(std::move(data)), m_printed(printed)
{
    // The batch tool paints without the desktop's start-up; substituting
    // again is harmless.
    installFontSubstitutions();
}

BandedReport DataReport1::report() const
{
    BandedReport report;
    report.pageHeader = pageHeader(m_printed);
    report.detailCount = int(m_data.rows.size());
    // The lambda holds rows of its own, so the report can outlive this object.
    report.detail = [rows = m_data.rows](int i) { return detail(rows.at(i)); };
    report.reportFooter = reportFooter(m_data);
    return report;
}

int DataReport1::render(QPagedPaintDevice& device) const
{
    return report().render(device);
}

int DataReport1::writePdf(const QString& path) const
{
    // Painted in memory and written whole: a full disk leaves the old file.
    int pages = 0;
    WholeFile::write(path, pdf(pages));
    return pages;
}

QByteArray DataReport1::pdf(int& pages) const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer before the buffer is read, so nothing it writes on
        // closing is missing from the bytes.
        QPdfWriter writer(&buffer);
        writer.setTitle(RegisterTexts::title);
        pages = render(writer);
    }
    return buffer.data();
}
