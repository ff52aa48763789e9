#pragma once

#include "TestProgramFolder.h"
#include "db/Connection.h"

#include <QStringList>
#include <QTest>
#include <QVariant>

// A program folder with a company database and an open connection to it,
// plus a short way to read tables back as text.
struct TransferFixture {
    TestProgramFolder folder;
    Connection connection{folder.strConn()};

    // Each row's values joined by "|", NULL shown as "NULL".
    QStringList rows(const QString& select, const QVariantList& values = {});
    // The current file as its bank file's writing leaves it.
    void markWritten(const QString& fileno, const QDate& day);
    // The audit's action codes, oldest first, with the detail of an override.
    QStringList auditActions();
};

#include "ScriptedPrompts.h"
#include "shell/frmMain.h"
#include "transfers/frmFileAdd.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <functional>

// Queues the clerk's hand for the next dialog run through the message
// service: the dialog is made the active window, so focus behaves as on screen.
template <typename Dialog>
void onNextDialog(ScriptedPrompts& prompts, std::function<void(Dialog&)> clerk)
{
    prompts.dialogHandlers << [clerk](QDialog& shown) {
        QApplication::setActiveWindow(&shown);
        auto* dialog = qobject_cast<Dialog*>(&shown);
        QVERIFY2(dialog, qPrintable(QStringLiteral("unexpected dialog ") + shown.objectName()));
        clerk(*dialog);
    };
}

// The clerk opens the file dialog's first current file in the window.
inline void openFirstFile(ScriptedPrompts& prompts, frmMain& window)
{
    onNextDialog<frmFileAdd>(prompts, [](frmFileAdd& d) {
        d.lstCurr->setCurrentRow(0);
        QTest::mouseClick(d.cmdLoad, Qt::LeftButton);
    });
    window.tbr_ButtonClick(QStringLiteral("file"));
}

// The object name of the widget that has the focus.
inline QString focusedName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}
