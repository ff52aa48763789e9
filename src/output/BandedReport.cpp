#include "output/BandedReport.h"

#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <utility>

namespace {

constexpr int twipsPerPoint = 20;
constexpr int twipsPerInch = 1440;
constexpr int marginTwips = 1440;
constexpr int ruleWidth = 15;  // one pixel on a 96 dpi screen

// Lays the bands out page by page and hands each page over as soon as it is
// full; only the page being filled is held, and detail bands are made one
// at a time.
class Paginator {
public:
    using Visit = std::function<void(const ReportPage&)>;

    Paginator(const BandedReport& report, int pageHeight, Visit visit)
        : m_report(report), m_pageHeight(pageHeight), m_visit(std::move(visit))
    {
    }

    int run()
    {
        startPage();
        place(m_report.reportHeader, false);
        for (int i = 0; i < m_report.detailCount; ++i)
            placeBreaking(m_report.detail(i));
        placeBreaking(m_report.reportFooter);
        endPage();
        return m_pageNumber;
    }

private:
    int bottom() const { return m_pageHeight - m_report.pageFooter.height; }

    void startPage()
    {
        m_page.controls.clear();
        ++m_pageNumber;
        m_top = 0;
        place(m_report.pageHeader, true);
        m_pageEmpty = true;
    }

    void endPage()
    {
        m_top = bottom();
        place(m_report.pageFooter, true);
        m_visit(m_page);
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
        const QString pageNumber = QString::number(m_pageNumber);
        for (ReportControl control : band.controls) {
            control.box.translate(0, m_top);
            if (pageBand)
                control.text.replace(QStringLiteral("%p"), pageNumber);
            m_page.controls.append(control);
        }
        m_top += band.height;
        m_pageEmpty = m_pageEmpty && pageBand;
    }

    const BandedReport& m_report;
    const int m_pageHeight;
    const Visit m_visit;
    ReportPage m_page;
    int m_pageNumber = 0;
    int m_top = 0;
    bool m_pageEmpty = true;
};

// The font a control's text is set in: its size in twips, as the painter
// counts.
QFont inTwips(const QFont& font)
{
    QFont twips = font;
    twips.setPixelSize(qRound(font.pointSizeF() * twipsPerPoint));
    return twips;
}

// Paints controls one after another. Each font is set up once per report:
// a font made anew for every control would be looked up anew every time.
class ControlPainter {
public:
    explicit ControlPainter(QPainter& painter) : m_painter(painter) {}

    // Each text is measured once for the fit, then drawn.
    void paint(const ReportControl& control)
    {
        if (control.rule) {
            m_painter.setPen(QPen(Qt::black, ruleWidth));
            m_painter.drawLine(control.box.topLeft(),
                               QPoint(control.box.left() + control.box.width(), control.box.top()));
            return;
        }
        m_painter.setPen(Qt::black);
        BandedReport::fit(control, twipsFont(control.font), m_painter.device())
            .draw(m_painter, control.box, control.alignment | Qt::AlignTop);
    }

private:
    const QFont& twipsFont(const QFont& font)
    {
        auto found = m_fonts.constFind(font);
        if (found == m_fonts.cend())
            found = m_fonts.insert(font, inTwips(font));
        return *found;
    }

    QPainter& m_painter;
    QHash<QFont, QFont> m_fonts;
};

} // namespace

SpacedText BandedReport::fit(const ReportControl& control)
{
    return fit(control, inTwips(control.font), nullptr);
}

SpacedText BandedReport::fit(const ReportControl& control, const QFont& twipsFont, QPaintDevice* device)
{
    // No character is lost and no column runs into the next.
    // Neighbouring boxes nearly touch: half a character more keeps a
    // heading's last character clearly apart from the next one's first.
    return SpacedText(control.text, twipsFont, control.box.width(), twipsFont.pixelSize() / 2.0, device);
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
    QList<ReportPage> pages;
    forEachPage(pageHeight, [&pages](const ReportPage& page) { pages << page; });
    return pages;
}

int BandedReport::forEachPage(int pageHeight, const std::function<void(const ReportPage&)>& visit) const
{
    return Paginator(*this, pageHeight, visit).run();
}

int BandedReport::render(QPagedPaintDevice& device) const
{
    device.setPageLayout(pageLayout());
    QPainter painter(&device);
    painter.scale(qreal(device.logicalDpiX()) / twipsPerInch, qreal(device.logicalDpiY()) / twipsPerInch);
    ControlPainter controls(painter);
    bool first = true;
    return forEachPage(pageHeight(), [&](const ReportPage& page) {
        if (!std::exchange(first, false))
            device.newPage();
        for (const ReportControl& control : page.controls)
            controls.paint(control);
    });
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
