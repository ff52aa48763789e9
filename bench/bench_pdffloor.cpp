// The floor for the register's PDF: the least a QPdfWriter loop can do to
// draw the same lines on the same pages, with no layout at all.
//   bench_pdffloor FOLDER FILENO OUT
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "folder/CompanyRegistry.h"
#include "output/RegisterFormat.h"
#include "output/RegisterStore.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>

int main(int argc, char* argv[])
{
    // This must come before the QGuiApplication, which picks its platform plugin as it is
    // constructed; offscreen lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: bench_pdffloor FOLDER FILENO OUT\n");
        return 2;
    }
    Connection connection(ConnectionString::build(args.at(1), CompanyRegistry::databaseFileName(0)));
    const RegisterData data = RegisterStore(connection.db()).currentFile(args.at(2));

    QFile file(args.at(3));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    QPdfWriter writer(&file);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(72, 72, 72, 72),
                                     QPageLayout::Point));
    QPainter painter(&writer);
    // Twips, as the register counts.
    painter.scale(writer.logicalDpiX() / 1440.0, writer.logicalDpiY() / 1440.0);
    QFont font(QStringLiteral("AR PL UMing TW"));
    // Sizes are in painter units, now twips: 240 of them are 12 points.
    font.setPixelSize(240);
    painter.setFont(font);
    // A4 is 842 points high, so 698 remain between the margins. That is 13960 twips; less the 1545
    // above the first line, at 360 a line, it gives 34 whole lines.
    const int linesPerPage = (int(writer.pageLayout().paintRect(QPageLayout::Point).height() * 20) - 1545) / 360;
    int line = 0;
    for (const RegisterRow& row : data.rows) {
        // The page is turned only when another row is waiting, so rows that exactly fill a page
        // leave no blank one behind.
        if (line == linesPerPage) {
            writer.newPage();
            line = 0;
        }
        // drawText takes y as the baseline, hence the added 240: the first row is drawn at 1785.
        const int y = 1545 + line * 360 + 240;
        painter.drawText(0, y, row.id);
        painter.drawText(1701, y, row.name.toString());
        painter.drawText(3402, y, RegisterFormat::account(row.acno));
        painter.drawText(5102, y, RegisterFormat::amount(row.amount));
        painter.drawText(6800, y, row.memo.toString());
        ++line;
    }
    return 0;
}
