#include "shell/frmMain.h"

#include "db/Connection.h"
#include "output/DataReport1.h"
#include "output/RegisterStore.h"
#include "output/registerTexts.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QTableView>

void frmMain::PrintRegister()
{
    if (!conn || (fun != 2 && fun != 3))
        return;
    try {
        if (fun == 2 && fileEntries) {
            // A toolbar click leaves a cell the clerk is typing in open;
            // the focus back on the grid writes what was typed.
            if (DataGrid1->isAncestorOf(QApplication::focusWidget()))
                DataGrid1->setFocus();
            // As the save command does: the grid shows the file as stored.
            bindFileGrid();
        }
        const RegisterStore store(conn->db());
        RegisterData data = fun == 2 ? store.currentFile(fileno) : store.historyFile(selectedHistoryFileno());
        DataReport1(std::move(data), clock().today()).Show(this);
    } catch (const Failure& failure) {
        Prompts::instance().tell(failure.message(), RegisterTexts::errorTitle);
    }
}
