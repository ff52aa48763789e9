/*
 * Checks that CheckedCellDelegate gives each cell the size a plain QStyledItemDelegate gives it,
 * although it keeps sizes between calls. Four cells go through one delegate and one view: first as
 * made, then after a font change, then after a text change. The order matters, since each later
 * round meets sizes kept in the earlier ones.
 */
#include "platform/CheckedCellDelegate.h"

#include <QPixmap>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The view's own cell options, as it hands them to its delegate.
class Grid : public QTableView {
public:
    // initViewItemOption is protected in the view, hence the subclass; a fresh option per call
    // carries the font the grid has by then.
    QStyleOptionViewItem cellOption() const
    {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        return option;
    }
};

} // namespace

class tst_CheckedCellDelegate : public QObject {
    Q_OBJECT

private slots:
    // Sizes are kept by text: whatever else a size depends on (the font, an
    // icon, a changed text) must still give what the style gives.
    void sizeIsTheStylesForEveryCell()
    {
        QStandardItemModel model(4, 1);
        model.setItem(0, 0, new QStandardItem(u"月薪資"_s));
        model.setItem(1, 0, new QStandardItem(u"2,147,483,647"_s));
        model.setItem(2, 0, new QStandardItem(u"月薪資"_s));
        QPixmap icon(40, 40);
        icon.fill(Qt::red);
        // Same text as rows 0 and 2, so a size looked up by text alone would be too low here.
        model.setItem(3, 0, new QStandardItem(QIcon(icon), u"月薪資"_s));
        Grid grid;
        grid.setModel(&model);
        auto* delegate = new CheckedCellDelegate(&grid);
        grid.setItemDelegate(delegate);
        const QStyledItemDelegate plain;

        const auto check = [&](const char* when) {
            for (int row = 0; row < model.rowCount(); ++row) {
                const QModelIndex cell = model.index(row, 0);
                QCOMPARE(delegate->sizeHint(grid.cellOption(), cell), plain.sizeHint(grid.cellOption(), cell));
            }
            QVERIFY2(!QTest::currentTestFailed(), when);
        };
        check("as made");
        // Makes sure the icon really changes the height; otherwise the comparison with plain would
        // say nothing about icons.
        QVERIFY(delegate->sizeHint(grid.cellOption(), model.index(3, 0)).height()
                > delegate->sizeHint(grid.cellOption(), model.index(0, 0)).height());
        QFont larger = grid.font();
        larger.setPointSize(larger.pointSize() * 3);
        grid.setFont(larger);
        check("in a larger font");
        model.item(0, 0)->setText(u"很長很長很長很長很長的摘要說明文字"_s);
        check("a text changed");
    }
};

QTEST_MAIN(tst_CheckedCellDelegate)
#include "tst_CheckedCellDelegate.moc"
