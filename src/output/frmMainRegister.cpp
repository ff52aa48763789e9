#include "shell/frmMain.h"

#include "db/Connection.h"
#include "output/DataReport1.h"
#include "output/RegisterStore.h"
#include "output/registerTexts.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/Prompts.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>

namespace {

// The history file of the row selected in the history summary grid.
QString selectedHistoryFile(const QTableView* grid)
{
    const auto* model = grid ? qobject_cast<const QSqlQueryModel*>(grid->model()) : nullptr;
    if (!model || !grid->currentIndex().isValid())
        return {};
    return model->record(grid->currentIndex().row()).value(QStringLiteral("hf_fileno")).toString();
}

} // namespace

void frmMain::PrintRegister()
{
    if (!conn)
        return;
    try {
        const RegisterStore store(conn->db());
        RegisterData data;
        if (fun == 2)
            data = store.currentFile(fileno);
        else if (fun == 3)
            data = store.historyFile(selectedHistoryFile(dghis1));
        else
            return;
        DataReport1(std::move(data), Clock::system().today()).Show(this);
    } catch (const Failure& failure) {
        Prompts::instance().tell(failure.message(), RegisterTexts::errorTitle);
    }
}
