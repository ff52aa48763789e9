/*
 * Runs history mode as a cycle: a range is asked for, its closed files are read into the upper
 * grid, and the current row's file number picks the entries of the lower one. ShowHistory, reload
 * and DeleteHistory show their results through showQueriedRange, which works on m_range as the
 * last answered query left it. The models are made at the first showing and stay until drop; a
 * null adoHis1 means that neither exists.
 */
#include "history/HistoryView.h"

#include "history/AmountDelegate.h"
#include "history/HistoryDeletion.h"
#include "history/HistoryEntryModel.h"
#include "history/HistorySummaryModel.h"
#include "history/frmDelHis.h"
#include "history/frmQuery.h"
#include "history/texts.h"
#include "platform/Clock.h"
#include "platform/FailureReport.h"
#include "platform/GridRows.h"
#include "platform/GrowingLayout.h"
#include "platform/PromptQuestions.h"
#include "platform/Prompts.h"
#include "platform/SharedTexts.h"
#include "platform/Twips.h"
#include "rules/Amount.h"
#include "rules/HistoryDate.h"
#include "shell/MainWindowPlaces.h"
#include "shell/ViewControls.h"
#include "shell/ViewHost.h"
#include "shell/texts.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>

using namespace Qt::StringLiterals;
using MainWindowPlaces::belowToolbar;

namespace {

void setCaptions(QAbstractItemModel& model, const QString& captions)
{
    const QStringList pieces = captions.split(u';');
    // A caption list shorter than the columns leaves the remaining headings blank, since value(i)
    // gives an empty string past the end; surplus captions are ignored.
    for (int i = 0; i < model.columnCount(); ++i)
        model.setHeaderData(i, Qt::Horizontal, pieces.value(i));
}

} // namespace

HistoryView::HistoryView(ViewHost& host, QWidget* area, GrowingLayout& layout) : QObject(area), m_host(host)
{
    Label4 = new QLabel(ShellTexts::label4, area);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->hide();
    layout.place(Label4, belowToolbar(120, 960, 5175, 255));
    placeTotalLabels(area, layout, Label1, lbTotal);
    // The history's files above, their entries below, each half of the growth.
    const auto grid = [&](QTableView*& member, const char* name, const QRect& place, GrowingLayout::Share share) {
        member = new QTableView(area);
        member->setObjectName(QString::fromLatin1(name));
        member->hide();
        layout.place(member, place, share);
    };
    // With 200 pixels of extra height the upper grid grows by 100, while the lower one moves down
    // 100 and grows by 100, so neither runs into the other.
    grid(dghis1, "dghis1", belowToolbar(240, 1320, 10095, 2655), {0, 0, 1, 0.5});
    grid(dghis2, "dghis2", belowToolbar(240, 3960, 10095, 2895), {0, 0.5, 1, 0.5});
}

HistoryView::~HistoryView() = default;

void HistoryView::hideAll()
{
    for (QWidget* control : std::initializer_list<QWidget*>{lbTotal, Label1, Label4, dghis1, dghis2})
        control->hide();
}

void HistoryView::ensureHistoryModels()
{
    if (adoHis1)
        return;
    adoHis1 = new HistorySummaryModel(this);
    adoHis2 = new HistoryEntryModel(this);
    // setModel gives the grid a new selection model, so the connection below must come after it;
    // made earlier, it would hang on one no longer in use.
    dghis1->setModel(adoHis1);
    dghis2->setModel(adoHis2);
    for (QTableView* grid : {dghis1, dghis2}) {
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setItemDelegateForColumn(3, new AmountDelegate(grid));
    }
    // Only a move from one cell to another replaces the entries; putting the
    // first row in place after a refresh does not.
    connect(dghis1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (current.isValid() && previous.isValid())
                    dghis1_RowColChange();
            });
}

bool HistoryView::showQueriedRange(HistoryStore::EntryOrder order)
{
    ensureHistoryModels();
    adoHis1->refresh(m_host.strConn(), m_range.start, m_range.end);
    // An empty range leaves before the label and the grids' visibility are touched, so clearing
    // away an earlier showing is up to the caller.
    if (adoHis1->rowCount() == 0)
        return false;
    Label4->setText(
        HistoryTexts::RangeLabel.arg(HistoryDate::shortText(m_range.start), HistoryDate::shortText(m_range.end)));
    Label4->show();
    dghis1->show();
    // The first row must be current before its file number is read. Its entries are then loaded
    // explicitly, because the handler above ignores a move that starts from no cell.
    dghis1->setCurrentIndex(adoHis1->index(0, 0));
    adoHis2->refresh(m_host.strConn(), selectedHistoryFileno(), order);
    dghis2->show();
    SetHistoryColumns();
    SetHistoryDetailColumns();
    return true;
}

bool HistoryView::ShowHistory()
{
    for (;;) {
        m_host.HideAllViews();
        m_host.SetToolbarState(u"init"_s);
        m_host.SetToolbarState(u"history"_s);
        frmQuery query(m_host.clock().today(), dghis1->window());
        Prompts::instance().run(query);
        bool shown = query.range().has_value();
        if (shown)
            m_range = *query.range();
        bool found = false;
        // A failed reading ends the loop like a cancelled query; only a reading that worked but
        // found nothing asks for another range.
        if (shown && !reportingFailure([&] { found = showQueriedRange(HistoryStore::EntryOrder::ById); }))
            shown = false;
        if (!shown) {
            m_host.HideAllViews();
            m_host.SetToolbarState(u"init"_s);
            return false;
        }
        if (found)
            return true;
        Prompts::instance().tell(HistoryTexts::NoData, SharedTexts::messageTitle);
    }
}

void HistoryView::reload()
{
    if (!adoHis1 || dghis1->isHidden())
        return;
    // Taken before the reread, which makes row 0 current. Afterwards only its row and column
    // numbers are used, not the index itself.
    const QModelIndex current = dghis1->currentIndex();
    if (!showQueriedRange(HistoryStore::EntryOrder::AsStored)) {
        m_host.HideAllViews();
        m_host.SetToolbarState(u"init"_s);
        return;
    }
    // Row 0, or no row (-1), needs nothing more: showQueriedRange has already selected the first
    // file and loaded its entries.
    if (current.row() > 0) {
        standNear(dghis1, current.row(), current.column());
        dghis1_RowColChange();
    }
}

void HistoryView::SetHistoryColumns()
{
    lbTotal->show();
    Label1->show();
    // The total of every file in the range, not of the selected one.
    const qint64 total = HistoryStore(m_host.db()).rangeTotal(m_range.start, m_range.end);
    lbTotal->setText(formatAmount(total));
    setCaptions(*adoHis1, HistoryTexts::SummaryCaptions);
    // Amounts in the billions must be read whole, not cut short with "...".
    dghis1->resizeColumnsToContents();
    // Hiding affects the view only; selectedHistoryFileno still reads the file number from this
    // column of the model.
    dghis1->setColumnHidden(1, true);
    dghis1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
}

void HistoryView::SetHistoryDetailColumns()
{
    setCaptions(*adoHis2, HistoryTexts::DetailCaptions);
    dghis2->resizeColumnsToContents();
    // These widths must follow the fitting to contents, which would overwrite them.
    dghis2->setColumnWidth(1, twips(2000));
    dghis2->setColumnWidth(4, twips(2900));
}

QString HistoryView::selectedHistoryFileno() const
{
    return adoHis1 ? adoHis1->fileno(dghis1->currentIndex().row()) : QString();
}

void HistoryView::dghis1_RowColChange()
{
    reportingFailure([this] {
        adoHis2->refresh(m_host.strConn(), selectedHistoryFileno(), HistoryStore::EntryOrder::AsStored);
        SetHistoryDetailColumns();
    });
}

void HistoryView::DeleteHistory()
{
    frmDelHis dialog(dghis1->window());
    Prompts::instance().run(dialog);
    const std::optional<HistoryDeletionChoice> choice = dialog.choice();
    if (!choice)
        return;
    // Starts as true so that a deletion without a result, which never reaches showQueriedRange,
    // does not bring up the query below.
    bool found = true;
    PromptQuestions questions;
    const bool done = reportingFailure([&] {
        const std::optional<int> removed =
            choice->kind == HistoryDeletionChoice::Kind::SelectedFile
                ? HistoryDeletion::deleteFile(m_host.programFolder(), m_host.db(), m_host.clock(),
                                              selectedHistoryFileno(), questions)
                : HistoryDeletion::deleteRange(m_host.programFolder(), m_host.db(), m_host.clock(),
                                               HistoryDate::parse(choice->from), HistoryDate::parse(choice->to),
                                               questions);
        // This asks whether there is a result, not whether it is above zero: 0 entries removed
        // still rereads the grids, no result leaves them as they are.
        if (removed)
            found = showQueriedRange(HistoryStore::EntryOrder::AsStored);
    });
    if (done && !found)
        ShowHistory();
}

void HistoryView::drop()
{
    // The grids let go of the models before these are deleted, and the null pointers make
    // ensureHistoryModels build and connect new ones at the next showing.
    dghis1->setModel(nullptr);
    dghis2->setModel(nullptr);
    delete adoHis1;
    delete adoHis2;
    adoHis1 = nullptr;
    adoHis2 = nullptr;
}
