/*
 * Carries history mode within the main window: ShowHistory obtains historyRange, showQueriedRange
 * fills both grids from it, and a move in the upper grid reloads the lower one through
 * dghis1_RowColChange. The helpers at the top are free functions working on the window's public
 * members. The grids are read over connections opened from the connection string, whereas the
 * range total and deletions use the window's own conn. bln is shared state that both ShowHistory
 * and DeleteHistory overwrite.
 */
#include "shell/frmMain.h"

#include "db/Connection.h"
#include "history/AmountDelegate.h"
#include "history/HistoryEntryModel.h"
#include "history/HistoryDeletion.h"
#include "history/HistoryStore.h"
#include "history/HistorySummaryModel.h"
#include "history/frmDelHis.h"
#include "history/frmQuery.h"
#include "history/texts.h"
#include "platform/Clock.h"
#include "platform/FailureReport.h"
#include "platform/PromptQuestions.h"
#include "platform/Prompts.h"
#include "platform/SharedTexts.h"
#include "platform/Twips.h"
#include "rules/Amount.h"
#include "rules/HistoryDate.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

void ensureHistoryModels(frmMain& w)
{
    // adoHis1 speaks for both models, as they are made together. Passing this point twice would
    // connect the selection handler a second time.
    if (w.adoHis1)
        return;
    w.adoHis1 = new HistorySummaryModel(&w);
    w.adoHis2 = new HistoryEntryModel(&w);
    w.dghis1->setModel(w.adoHis1);
    w.dghis2->setModel(w.adoHis2);
    for (QTableView* grid : {w.dghis1, w.dghis2}) {
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setItemDelegateForColumn(3, new AmountDelegate(grid));
    }
    // Only a move from one cell to another replaces the entries; putting the
    // first row in place after a refresh does not.
    QObject::connect(w.dghis1->selectionModel(), &QItemSelectionModel::currentChanged, &w,
                     [&w](const QModelIndex& current, const QModelIndex& previous) {
                         // A move along the same row passes this test too and reads the same
                         // file's entries again.
                         if (current.isValid() && previous.isValid())
                             w.dghis1_RowColChange();
                     });
}

void setCaptions(QAbstractItemModel& model, const QString& captions)
{
    const QStringList pieces = captions.split(u';');
    // Counting by the model's columns means a missing caption gives an empty heading and not an
    // access past the end of the list.
    for (int i = 0; i < model.columnCount(); ++i)
        model.setHeaderData(i, Qt::Horizontal, pieces.value(i));
}

// The views of the last queried range, the first file selected and its
// entries below. False when the range holds no closed file.
bool showQueriedRange(frmMain& w, HistoryStore::EntryOrder order)
{
    ensureHistoryModels(w);
    w.adoHis1->refresh(w.strConn(), w.historyRange.start, w.historyRange.end);
    // Nothing has been shown or hidden yet at this point; the caller decides what an empty range
    // leads to.
    if (w.adoHis1->rowCount() == 0)
        return false;
    w.Label4->setText(HistoryTexts::RangeLabel.arg(HistoryDate::shortText(w.historyRange.start),
                                                   HistoryDate::shortText(w.historyRange.end)));
    w.Label4->show();
    w.dghis1->show();
    // selectedHistoryFileno depends on the current row, so this has to precede the loading of the
    // entries.
    w.dghis1->setCurrentIndex(w.adoHis1->index(0, 0));
    w.adoHis2->refresh(w.strConn(), w.selectedHistoryFileno(), order);
    w.dghis2->show();
    // Captions, widths and the total are set again after every refresh, since the widths are
    // fitted to the rows just read.
    w.SetHistoryColumns();
    w.SetHistoryDetailColumns();
    return true;
}

} // namespace

void frmMain::ShowHistory()
{
    for (;;) {
        HideAllViews();
        SetToolbarState(u"init"_s);
        SetToolbarState(u"history"_s);
        frmQuery query(clock().today(), this);
        Prompts::instance().run(query);
        // Only an answered query replaces historyRange; after a cancel the previous range is still
        // there.
        bln = query.range().has_value();
        if (bln)
            historyRange = *query.range();
        bool found = false;
        // From here a false bln covers both a cancel and a failed reading, and either one ends the
        // mode. An empty range keeps bln true and leads to the message and another round.
        if (bln && !reportingFailure([&] { found = showQueriedRange(*this, HistoryStore::EntryOrder::ById); }))
            bln = false;
        if (!bln) {
            HideAllViews();
            SetToolbarState(u"init"_s);
            return;
        }
        if (found)
            return;
        Prompts::instance().tell(HistoryTexts::NoData, SharedTexts::messageTitle);
    }
}

void frmMain::SetHistoryColumns()
{
    lbTotal->show();
    Label1->show();
    // The total of every file in the range, not of the selected one.
    const qint64 total = HistoryStore(conn->db()).rangeTotal(historyRange.start, historyRange.end);
    lbTotal->setText(formatAmount(total));
    setCaptions(*adoHis1, HistoryTexts::SummaryCaptions);
    // Amounts in the billions must be read whole, not cut short with "...".
    dghis1->resizeColumnsToContents();
    // The column leaves the screen but not the model, where the file number is still looked up.
    dghis1->setColumnHidden(1, true);
    dghis1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
}

void frmMain::SetHistoryDetailColumns()
{
    setCaptions(*adoHis2, HistoryTexts::DetailCaptions);
    dghis2->resizeColumnsToContents();
    // Columns 1 and 4 get set widths in place of the fitted ones, so long contents there cannot
    // stretch the grid.
    dghis2->setColumnWidth(1, twips(2000));
    dghis2->setColumnWidth(4, twips(2900));
}

QString frmMain::selectedHistoryFileno() const
{
    // Before the first showing there is no model to ask, and the file number is empty.
    return adoHis1 ? adoHis1->fileno(dghis1->currentIndex().row()) : QString();
}

void frmMain::dghis1_RowColChange()
{
    // Reached from a selection signal, where no caller could deal with a failure, so it is handled
    // on the spot.
    reportingFailure([this] {
        adoHis2->refresh(m_strConn, selectedHistoryFileno(), HistoryStore::EntryOrder::AsStored);
        SetHistoryDetailColumns();
    });
}

void frmMain::DeleteHistory()
{
    frmDelHis dialog(this);
    Prompts::instance().run(dialog);
    const std::optional<HistoryDeletionChoice> choice = dialog.choice();
    // Says that a choice was made, not that the deletion went through; ShowHistory below may
    // overwrite it.
    bln = choice.has_value();
    if (!bln)
        return;
    bool found = true;
    PromptQuestions questions;
    const bool done = reportingFailure([&] {
        const std::optional<int> removed =
            choice->kind == HistoryDeletionChoice::Kind::SelectedFile
                ? HistoryDeletion::deleteFile(programFolder(), conn->db(), clock(), selectedHistoryFileno(), questions)
                : HistoryDeletion::deleteRange(programFolder(), conn->db(), clock(), HistoryDate::parse(choice->from),
                                               HistoryDate::parse(choice->to), questions);
        // An optional holding 0 counts as a result here and rereads the range; only an empty one
        // skips it.
        if (removed)
            found = showQueriedRange(*this, HistoryStore::EntryOrder::AsStored);
    });
    // Asks for a new range when the deletion emptied the shown one. After a failure done is false
    // and the query stays away.
    if (done && !found)
        ShowHistory();
}
