/*
 * Opens each of eight dialogs over a main window, leaves it once by Escape and once by the close
 * box, and checks that it ends hidden, rejected, without an answer and without a prompt. The data
 * rows name the dialog and the way out. open() turns the name into a dialog, and opened() pairs it
 * with a call to its own answer method, so one test body serves dialogs that share no interface
 * for their answers.
 */
#include "employees/frmAddEmp.h"
#include "folder/CompanyRegistry.h"
#include "history/frmDelHis.h"
#include "history/frmQuery.h"
#include "ScriptedPrompts.h"
#include "shell/frmGetDB.h"
#include "shell/frmMain.h"
#include "TestProgramFolder.h"
#include "transfers/frmAddFile.h"
#include "transfers/frmDelete.h"
#include "transfers/frmDesrc.h"
#include "transfers/frmFileAdd.h"

#include <QTest>
#include <functional>
#include <memory>

namespace {
// A dialog as the main window opens it, and whether it handed back an answer.
struct Opened {
    std::unique_ptr<QDialog> dialog;
    // Holds a plain pointer to the dialog above, so it may be called only while that dialog lives.
    std::function<bool()> answered;
};

template <typename Dialog, typename Answer>
Opened opened(std::unique_ptr<Dialog> dialog, Answer answer)
{
    // Taken before the move empties the parameter; the dialog itself keeps its address, so the
    // lambda's pointer stays good.
    Dialog* shown = dialog.get();
    return {std::move(dialog), [shown, answer] { return bool((shown->*answer)()); }};
}

Opened open(const QString& name, frmMain& w, const TestProgramFolder& folder)
{
    if (name == u"frmDesrc")
        return opened(std::make_unique<frmDesrc>(&w), &frmDesrc::description);
    if (name == u"frmDelete")
        return opened(std::make_unique<frmDelete>(&w), &frmDelete::deleteType);
    if (name == u"frmFileAdd")
        return opened(std::make_unique<frmFileAdd>(&w, w.strConn(), w.clock(), FileOpening{}), &frmFileAdd::chosenFile);
    if (name == u"frmQuery")
        return opened(std::make_unique<frmQuery>(QDate(2009, 10, 20), &w), &frmQuery::range);
    if (name == u"frmGetDB")
        return opened(std::make_unique<frmGetDB>(w, CompanyRegistry(folder.path())), &frmGetDB::choice);
    if (name == u"frmDelHis")
        return opened(std::make_unique<frmDelHis>(&w), &frmDelHis::choice);
    if (name == u"frmAddFile")
        return opened(std::make_unique<frmAddFile>(&w, w.strConn(), frmAddFile::Store{}), &frmAddFile::added);
    // Reached by frmAddEmp and by any name not matched above, so a new name in the data rows needs
    // its own branch first.
    return opened(std::make_unique<frmAddEmp>(&w, frmAddEmp::Store{}), &frmAddEmp::added);
}
} // namespace

// Escape and the close box leave every dialog the same way: rejected, with
// nothing handed back, so the window that opened it acts as on Cancel.
class tst_DialogsCancel : public QObject {
    Q_OBJECT

private slots:
    void escapeAndCloseBoxCancel_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("escape");  // else the close box
        for (const char* name : {"frmDesrc", "frmDelete", "frmFileAdd", "frmAddFile", "frmAddEmp", "frmQuery",
                                 "frmDelHis", "frmGetDB"}) {
            QTest::addRow("%s, Escape", name) << QString::fromLatin1(name) << true;
            QTest::addRow("%s, close box", name) << QString::fromLatin1(name) << false;
        }
    }

    void escapeAndCloseBoxCancel()
    {
        QFETCH(QString, dialog);
        QFETCH(bool, escape);
        TestProgramFolder folder({QStringLiteral("甲"), QStringLiteral("乙")});
        ScriptedPrompts prompts;
        frmMain w(folder.path());
        w.openCompany(CompanyRegistry::databaseFileName(0), folder.strConn());
        // Declared after w and so destroyed first: a dialog with w as its Qt parent leaves w's
        // children before w deletes them.
        Opened shown = open(dialog, w, folder);
        shown.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.dialog.get()));
        if (escape)
            QTest::keyClick(shown.dialog.get(), Qt::Key_Escape);
        else
            shown.dialog->close();
        QVERIFY(!shown.dialog->isVisible());
        // Rejected is 0, which is also the result of a dialog not yet finished, so this counts
        // only together with the hidden check above.
        QCOMPARE(shown.dialog->result(), int(QDialog::Rejected));
        QVERIFY(!shown.answered());
        QVERIFY(prompts.shown.isEmpty());
    }
};

QTEST_MAIN(tst_DialogsCancel)
#include "tst_DialogsCancel.moc"
