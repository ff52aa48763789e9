#include "shell/frmMain.h"

#include "db/Connection.h"
#include "history/HistorySummaryModel.h"
#include "output/DataReport1.h"
#include "output/RegisterStore.h"
#include "output/registerTexts.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/Prompts.h"

#include <QTableView>

namespace {

// The history file of the row selected in the history summary grid.
QString selectedHistoryFile(const QTableView& grid)
{
    const auto* model = qobject_cast<const HistorySummaryModel*>(grid.model());
    if (!model || !grid.currentIndex().isValid())
        return {};
    return model->fileno(grid.currentIndex().row());
}

} // namespace

void frmMain::PrintRegister()
{
    if (!conn || (fun != 2 && fun != 3))
        return;
    try {
        const RegisterStore store(conn->db());
        RegisterData data = fun == 2 ? store.currentFile(fileno) : store.historyFile(selectedHistoryFile(*dghis1));
        DataReport1(std::move(data), clock().today()).Show(this);
    } catch (const Failure& failure) {
        Prompts::instance().tell(failure.message(), RegisterTexts::errorTitle);
    }
}
