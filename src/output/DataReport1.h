#pragma once

#include "output/BandedReport.h"
#include "output/RegisterStore.h"

#include <QDate>

class QPagedPaintDevice;
class QWidget;

// The printed transfer register: one line per transfer under a page header
// that repeats on every page, and once at the end the head count, the total
// and the place for the company's signature and seal.
class DataReport1 {
public:
    DataReport1(RegisterData data, QDate printed);

    // The five sections in twips, as the report is designed.
    BandedReport report() const;
    // One path for preview, printer and PDF. Returns the page count.
    int render(QPagedPaintDevice& device) const;
    // The register as a PDF file, written whole or not at all. Returns the
    // page count; throws Failure when the file cannot be written.
    int writePdf(const QString& path) const;
    // The modal print preview captioned "預覽列印", from which the clerk prints.
    void Show(QWidget* owner) const;

private:
    RegisterData m_data;
    QDate m_printed;
};
