#include "output/BandedReport.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {

constexpr int twipsPerPoint = 20;
constexpr int twipsPerInch = 1440;
constexpr int marginTwips = 1440;
constexpr int ruleWidth = 15;  // one pixel on a 96 dpi screen

class Paginator {
public:
    Paginator(const BandedReport& report, int pageHeight) : m_report(report), m_pageHeight(pageHeight) {}

    QList<ReportPage> run()
    {
        startPage();
        place(m_report.reportHeader, false);
        for (const ReportBand& detail : m_report.details)
            placeBreaking(detail);
        placeBreaking(m_report.reportFooter);
        endPage();
        return m_pages;
    }

private:
    int bottom() const { return m_pageHeight - m_report.pageFooter.height; }

    void startPage()
    {
        m_pages.append(ReportPage{});
        m_top = 0;
        place(m_report.pageHeader, true);
        m_pageEmpty = true;
    }

    void endPage()
    {
        m_top = bottom();
        place(m_report.pageFooter, true);
    }

    // A band that does not fit below what is on the page opens the next
    // page, unless the page holds nothing but its header: a band taller than
    // a page must not break forever.
    void placeBreaking(const ReportBand& band)
    {
        if (m_top + band.height > bottom() && !m_pageEmpty) {
            endPage();
            startPage();
        }
        place(band, false);
    }

    void place(const ReportBand& band, bool pageBand)
    {
        const QString pageNumber = QString::number(m_pages.size());
        for (ReportControl control : band.controls) {
            control.box.translate(0, m_top);
            if (pageBand)
                control.text.replace(QStringLiteral("%p"), pageNumber);
            m_pages.last().controls.append(control);
        }
        m_top += band.height;
        m_pageEmpty = m_pageEmpty && pageBand;
    }

    const BandedReport& m_report;
    const int m_pageHeight;
    QList<ReportPage> m_pages;
    int m_top = 0;
    bool m_pageEmpty = true;
};

void paintControl(QPainter& painter, const ReportControl& control)
{
    if (control.rule) {
        painter.setPen(QPen(Qt::black, ruleWidth));
        painter.drawLine(control.box.topLeft(), QPoint(control.box.left() + control.box.width(), control.box.top()));
        return;
    }
    const BandedReport::TextFit fit = BandedReport::fit(control);
    painter.setFont(fit.font);
    painter.setPen(Qt::black);
    painter.save();
    painter.translate(control.box.topLeft());
    painter.scale(fit.narrowing, 1.0);
    const QRectF box(0, 0, control.box.width() / fit.narrowing, control.box.height());
    const int flags = int(control.alignment | Qt::AlignTop) | Qt::TextDontClip | Qt::TextSingleLine;
    if (qFuzzyCompare(fit.blank, QFontMetricsF(fit.font).horizontalAdvance(u' '))) {
        painter.drawText(box, flags, control.text);
    } else {
        // Narrowed blanks: the runs between them are set one by one, since
        // neither painting nor measuring honours a font's word spacing.
        const qreal room = box.width() - fit.width / fit.narrowing;
        qreal x = control.alignment & Qt::AlignRight ? room : control.alignment & Qt::AlignHCenter ? room / 2 : 0;
        const QFontMetricsF metrics(fit.font);
        for (const QString& run : control.text.split(u' ')) {
            if (!run.isEmpty())
                painter.drawText(QRectF(x, 0, metrics.horizontalAdvance(run), box.height()),
                                 Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, run);
            x += metrics.horizontalAdvance(run) + fit.blank;
        }
    }
    painter.restore();
}

} // namespace

BandedReport::TextFit BandedReport::fit(const ReportControl& control)
{
    // The painter counts in twips, so the font's size is given in twips too.
    TextFit fit{control.font};
    fit.font.setPixelSize(qRound(control.font.pointSizeF() * twipsPerPoint));
    // A text wider than its box is fitted into it, so no character is lost
    // and no column runs into the next. First its blanks shrink (the faces
    // here set blanks wider than the ones the headings were spaced for),
    // evenly, and as if one more stood at the box's edge: a spaced heading
    // keeps a gap between its characters and one before the next column.
    const QFontMetricsF metrics(fit.font);
    fit.width = metrics.horizontalAdvance(control.text);
    fit.blank = metrics.horizontalAdvance(u' ');
    const int blanks = int(control.text.count(u' '));
    if (fit.width > control.box.width() && blanks > 0) {
        const qreal characters = fit.width - blanks * fit.blank;
        fit.blank = std::max(0.0, (control.box.width() - characters) / (blanks + 1));
        fit.width = characters + blanks * fit.blank;
    }
    // Then the whole text narrows.
    if (fit.width > control.box.width()) {
        fit.narrowing = control.box.width() / fit.width;
        fit.width = control.box.width();
    }
    return fit;
}

const ReportControl* ReportPage::find(const QString& name) const
{
    for (const ReportControl& control : controls) {
        if (control.name == name)
            return &control;
    }
    return nullptr;
}

QStringList ReportPage::texts(const QString& name) const
{
    QStringList found;
    for (const ReportControl& control : controls) {
        if (control.name == name)
            found << control.text;
    }
    return found;
}

QList<ReportPage> BandedReport::paginate(int pageHeight) const
{
    return Paginator(*this, pageHeight).run();
}

int BandedReport::render(QPagedPaintDevice& device) const
{
    device.setPageLayout(pageLayout());
    QPainter painter(&device);
    painter.scale(qreal(device.logicalDpiX()) / twipsPerInch, qreal(device.logicalDpiY()) / twipsPerInch);
    const QList<ReportPage> pages = paginate(pageHeight());
    for (const ReportPage& page : pages) {
        if (&page != &pages.first())
            device.newPage();
        for (const ReportControl& control : page.controls)
            paintControl(painter, control);
    }
    return int(pages.size());
}

QPageLayout BandedReport::pageLayout()
{
    const qreal margin = qreal(marginTwips) / twipsPerPoint;
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(margin, margin, margin, margin), QPageLayout::Point);
}

int BandedReport::pageHeight()
{
    return int(pageLayout().paintRect(QPageLayout::Point).height() * twipsPerPoint);
}

QFont BandedReport::font(const QStringList& families, qreal points)
{
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(points);
    font.setWeight(QFont::Normal);
    return font;
}
