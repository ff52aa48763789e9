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
    // Where an output may go is the caller's to check (OutputTarget).
    int writePdf(const QString& path) const;
    // The same PDF's bytes, for a caller that hands them on itself.
    QByteArray pdf(int& pages) const;
    // The modal print preview captioned "預覽列印", from which the clerk
    // prints or, with the tool bar's "存成 PDF", saves the register as PDF.
    // programFolder: whose files the PDF may not replace.
    void Show(QWidget* owner, const QString& programFolder = QString()) const;
    // Asks for a folder and a name and writes the PDF there, telling the
    // clerk what came of it; a cancelled question writes nothing.
    void SavePdf(QWidget* parent, const QString& programFolder = QString()) const;

private:
    RegisterData m_data;
    QDate m_printed;
};
