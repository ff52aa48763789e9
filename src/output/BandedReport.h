#pragma once

#include "platform/SpacedText.h"

#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QRect>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPaintDevice;

// One control of a report band: a text in a box, or a horizontal rule along
// the box's top edge. Boxes are in twips from the band's top-left corner.
struct ReportControl {
    QString name;
    QRect box;
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool rule = false;
};

struct ReportBand {
    int height = 0;  // twips
    QList<ReportControl> controls;
};

// The controls of one printed page, boxes in twips from the top-left corner
// of the printable area.
struct ReportPage {
    QList<ReportControl> controls;

    const ReportControl* find(const QString& name) const;  // the first of that name
    QStringList texts(const QString& name) const;          // every one of that name
};

// A banded report: the report header opens the first page, the page header
// tops every page, the detail bands follow one another and break to a new
// page where the page is full, the report footer comes once after the last
// detail and the page footer closes every page. "%p" in a page header or
// footer text prints as the page number.
class BandedReport {
public:
    ReportBand reportHeader;
    ReportBand pageHeader;
    // The detail bands, made one at a time as the pages are laid out, so a
    // long report never holds them all.
    int detailCount = 0;
    std::function<ReportBand(int)> detail;
    ReportBand pageFooter;
    ReportBand reportFooter;

    // Lays the bands out on pages of the given printable height in twips.
    QList<ReportPage> paginate(int pageHeight) const;
    // The same, each page handed over as soon as it is laid out and then let
    // go: the pages of a long report are never held together. The page count.
    int forEachPage(int pageHeight, const std::function<void(const ReportPage&)>& visit) const;

    // Paints the report on any paged device (preview, printer, PDF) in the
    // report's page layout. Returns the page count.
    int render(QPagedPaintDevice& device) const;

    // A4 upright with margins of 1440 twips on every side.
    static QPageLayout pageLayout();
    // The printable height of that page in twips.
    static int pageHeight();

    // How a control's text is set: in its font, sized in twips, with its
    // blanks narrowed where the text is wider than its box.
    static SpacedText fit(const ReportControl& control);
    // The same with the control's font already sized in twips, shaped for
    // the device it is painted on.
    static SpacedText fit(const ReportControl& control, const QFont& twipsFont, QPaintDevice* device);

    // A font as the report names it; sizes are in points.
    static QFont font(const QStringList& families, qreal points);
};
