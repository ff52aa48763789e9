#include "shell/ViewControls.h"

#include "platform/CheckedCellDelegate.h"
#include "platform/GrowingLayout.h"
#include "platform/SpacedLabel.h"
#include "platform/WholeTextLabel.h"
#include "shell/MainWindowPlaces.h"
#include "shell/texts.h"
#include "transfers/GridEnterWalk.h"

#include <QTableView>

void placeTotalLabels(QWidget* area, GrowingLayout& layout, QLabel*& caption, QLabel*& total)
{
    using MainWindowPlaces::belowToolbar;
    const GrowingLayout::Share followsRight{1, 0, 0, 0};
    caption = new SpacedLabel(area);  // its "元" lies past a run of blanks wider than the label
    caption->setText(ShellTexts::label1);
    caption->setObjectName(QStringLiteral("Label1"));
    caption->hide();
    layout.place(caption, belowToolbar(6720, 960, 3375, 255), followsRight);
    // 165 twips wider than laid out, to the right: a total of 13 characters
    // (9,999,999,999) stands whole, clear of the caption and of the "元";
    // a longer one is set smaller rather than cut.
    total = new WholeTextLabel(area);
    total->setObjectName(QStringLiteral("lbTotal"));
    total->hide();
    layout.place(total, belowToolbar(8040, 960, 1740, 255), followsRight);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->raise();  // drawn inside the blanks of the caption
}

QTableView* placeDataGrid(QWidget* area, GrowingLayout& layout)
{
    auto* grid = new QTableView(area);
    grid->setObjectName(QStringLiteral("DataGrid1"));
    grid->hide();
    layout.place(grid, MainWindowPlaces::belowToolbar(240, 1320, 10095, 5535), {0, 0, 1, 1});
    GridEnterWalk::install(grid);
    grid->setItemDelegate(new CheckedCellDelegate(grid));
    return grid;
}
