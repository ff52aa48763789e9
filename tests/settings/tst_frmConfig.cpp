/*
 * Drives the settings dialog with real clicks and key presses, on its own or opened by the main
 * window, and compares the widgets with what is stored in a fresh CompanyFixture folder. Switching
 * tabs, adding a company and pressing OK save the shown company's texts, while closing the box
 * drops them. ScriptedPrompts stands in for the user: answers and dialog handlers must be queued
 * before the action that needs them, and the prompts shown are checked afterwards. Some checks on
 * registry text and files apply only when the companies aren't kept on a server.
 */
#include "CompanyFixture.h"
#include "folder/CompanyRegistry.h"
#include "MainWindowGrids.h"
#include "db/AuditTrail.h"
#include "db/Connection.h"
#include "folder/ProgramFolder.h"
#include "platform/SharedTexts.h"
#include "ScriptedPrompts.h"
#include "settings/frmAudit.h"
#include "settings/frmConfig.h"
#include <QSpinBox>
#include "output/ResendRule.h"
#include "output/ResendDays.h"
#include "settings/texts.h"
#include "shell/frmGetDB.h"
#include "shell/frmMain.h"
#include "StartedMainWindow.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace {

QStringList tabCaptions(const frmConfig& dialog)
{
    QStringList captions;
    for (int i = 0; i < dialog.TS1->count(); ++i)
        captions << dialog.TS1->tabText(i);
    return captions;
}

// The key kept with each tab is its registry section name, numbered by position: tab 0 has cmp0.
QStringList tabKeys(const frmConfig& dialog)
{
    QStringList keys;
    for (int i = 0; i < dialog.TS1->count(); ++i)
        keys << dialog.TS1->tabData(i).toString();
    return keys;
}

// The values are listed in the member order of CompanyDetails: name, address, telephone, memo.
// Another order would compile just as well and compare the wrong boxes.
CompanyDetails shown(const frmConfig& dialog)
{
    return {dialog.txtcpname->text(), dialog.txtAddr->toPlainText(), dialog.txtTel->text(),
            dialog.txtMemo->toPlainText()};
}

// Clicks the middle of the tab instead of setting the index, so the switch takes the same path as
// a user's and the dialog can refuse it.
void clickTab(frmConfig& dialog, int position)
{
    QTest::mouseClick(dialog.TS1, Qt::LeftButton, {}, dialog.TS1->tabRect(position).center());
}

// One key press per character, as a clerk's input method delivers Chinese
// text (QTest::keyClicks takes Latin-1 only).
void type(QWidget* box, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// With everything selected, the first character typed replaces the old text.
void retype(QLineEdit* box, const QString& text)
{
    box->selectAll();
    type(box, text);
}

// Keeps a dialog shown for as long as the object lives. Without a second argument, the dialog is
// told that no company is open.
struct OpenDialog {
    explicit OpenDialog(const CompanyFixture& fixture, std::optional<int> openCompany = std::nullopt)
        : dialog(fixture.folder.path(), openCompany)
    {
        // The clicks need a laid out, visible dialog; tabRect gives the positions they aim at.
        dialog.show();
    }
    frmConfig dialog;
};

} // namespace

class tst_frmConfig : public QObject {
    Q_OBJECT

private slots:
    void opensWithOneTabPerCompany();
    void selectingATabSavesShownAndReadsSelectedFromRegistry();
    void typingRenamesTheShownTabAtOnce();
    void okSavesAndCloseBoxDiscards();
    void addAppendsEmptyTabWrittenAtNextSave();
    void addThenCloseBoxLeavesSectionUnwritten();
    void addWithMissingTemplateChangesNothing();
    void removeRebuildsTabsWithoutSavingRemovedCompany();
    void cancelledConfirmationChangesNothing_data();
    void cancelledConfirmationChangesNothing();
    void refusedRemovalTellsWhy_data();
    void refusedRemovalTellsWhy();
    void brokenCountShowsFirstCompanyAndOkRepairsIt();
    void unstorableTextKeepsTheTabAndTheText();
    void showSettingsRefusesRemovingTheOpenCompany();
    void removalBeforeTheOpenCompanyMovesTheMainWindowWithIt();
    void auditShowsTheShownCompanysRecordReadOnly();
    void resendDaysAreTypedPerCompanyAndStoredByTheWindow();
};

void tst_frmConfig::opensWithOneTabPerCompany()
{
    CompanyFixture fixture;
    OpenDialog open(fixture);
    const frmConfig& dialog = open.dialog;

    QCOMPARE(dialog.windowTitle(), SettingsTexts::caption);
    QCOMPARE(tabCaptions(dialog), (QStringList{QStringLiteral("甲公司"), QStringLiteral("許氏乙公司"),
                                               QStringLiteral("丙公司")}));
    QCOMPARE(tabKeys(dialog), (QStringList{QStringLiteral("cmp0"), QStringLiteral("cmp1"), QStringLiteral("cmp2")}));
    QCOMPARE(dialog.TS1->currentIndex(), 0);
    // currTab counts from 1 while currentIndex counts from 0, so the first tab is 1 here and 0
    // above.
    QCOMPARE(dialog.currTab, 1);
    QCOMPARE(dialog.editState, 3);
    QCOMPARE(dialog.compInfo, fixture.companies);
    QCOMPARE(shown(dialog), fixture.companies.at(0));
    // The names are looked up as Qt object names. Another test finds its button the same way, so
    // renaming a widget breaks more than this check.
    for (const char* name : {"Frame1", "Frame2", "cmdAdd", "cmdDel", "cmdOK", "TS1", "lbcpname", "txtcpname",
                             "lbaddr", "txtAddr", "lbTel", "txtTel", "lbMemo", "txtMemo"})
        QVERIFY2(dialog.findChild<QWidget*>(QLatin1String(name)), name);
    QCOMPARE(dialog.cmdOK->text(), SettingsTexts::done + u"(&F)"_qs);
}

void tst_frmConfig::selectingATabSavesShownAndReadsSelectedFromRegistry()
{
    CompanyFixture fixture;
    OpenDialog open(fixture);
    frmConfig& dialog = open.dialog;
    clickTab(dialog, 1);
    QCOMPARE(shown(dialog), fixture.companies.at(1));

    // Clearing and typing leaves the edit unsaved in the box; the Return key in between must end
    // up as a line break in the stored address.
    dialog.txtAddr->clear();
    type(dialog.txtAddr, QStringLiteral("高雄市"));
    QTest::keyClick(dialog.txtAddr, Qt::Key_Return);
    type(dialog.txtAddr, QStringLiteral("五樓"));
    // Changed behind the dialog's back: the selected company is read anew.
    CompanyRegistry(fixture.folder.path()).setCompanyValue(2, QStringLiteral("tel"), QStringLiteral("04-9999"));
    clickTab(dialog, 2);

    CompanyDetails second = fixture.companies.at(1);
    second.addr = QStringLiteral("高雄市\n五樓");
    CompanySettings settings(fixture.folder.path());
    // The click on tab 2 saved company 1, and only that one: company 0 still has its original
    // details.
    QCOMPARE(settings.details(1), second);
    QCOMPARE(settings.details(0), fixture.companies.at(0));
    CompanyDetails third = fixture.companies.at(2);
    third.tel = QStringLiteral("04-9999");
    QCOMPARE(shown(dialog), third);
    QCOMPARE(dialog.currTab, 3);

    // Going back shows the address as saved, line break included.
    clickTab(dialog, 1);
    QCOMPARE(shown(dialog), second);
}

void tst_frmConfig::typingRenamesTheShownTabAtOnce()
{
    CompanyFixture fixture;
    OpenDialog open(fixture);
    frmConfig& dialog = open.dialog;
    clickTab(dialog, 1);
    dialog.txtcpname->clear();
    QString typed;
    // Checked after each character, because the caption has to follow the typing and not wait for
    // a save or a change of focus.
    for (const QChar c : QStringLiteral("新名")) {
        type(dialog.txtcpname, QString(c));
        typed += c;
        QCOMPARE(dialog.TS1->tabText(1), typed);
    }
    QCOMPARE(dialog.TS1->tabText(0), fixture.companies.at(0).name);
}

void tst_frmConfig::okSavesAndCloseBoxDiscards()
{
    CompanyFixture fixture;
    {
        // The block destroys the first dialog before a second one opens on the same, still
        // unchanged folder.
        OpenDialog open(fixture);
        retype(open.dialog.txtTel, QStringLiteral("02-5555"));
        // Taken after the typing, so what is compared is the effect of closing alone.
        const auto before = fixture.snapshot();
        open.dialog.close();
        QCOMPARE(open.dialog.result(), int(QDialog::Rejected));
        QCOMPARE(fixture.snapshot(), before);
    }
    OpenDialog open(fixture);
    retype(open.dialog.txtTel, QStringLiteral("02-5555"));
    QTest::mouseClick(open.dialog.cmdOK, Qt::LeftButton);
    QCOMPARE(open.dialog.result(), int(QDialog::Accepted));
    CompanyDetails first = fixture.companies.at(0);
    first.tel = QStringLiteral("02-5555");
    QCOMPARE(CompanySettings(fixture.folder.path()).details(0), first);
    QCOMPARE(CompanySettings(fixture.folder.path()).details(1), fixture.companies.at(1));
}

void tst_frmConfig::addAppendsEmptyTabWrittenAtNextSave()
{
    CompanyFixture fixture(2);
    ScriptedPrompts prompts;
    // One answer for the one question that adding asks.
    prompts.askAnswers = {true};
    OpenDialog open(fixture);
    frmConfig& dialog = open.dialog;
    // An edit still pending on the first tab when the button is pressed; adding must save it
    // before the new tab takes over the boxes, which the telephone check further down confirms.
    retype(dialog.txtTel, QStringLiteral("02-7777"));

    QTest::mouseClick(dialog.cmdAdd, Qt::LeftButton);

    QCOMPARE(prompts.shown.size(), 1);
    QCOMPARE(prompts.shown.at(0).text, SettingsTexts::confirmAdd);
    QCOMPARE(prompts.shown.at(0).title, SharedTexts::messageTitle);
    // The new tab has an empty caption until a name is typed.
    QCOMPARE(tabCaptions(dialog), (QStringList{QStringLiteral("甲公司"), QStringLiteral("許氏乙公司"), QString()}));
    QCOMPARE(tabKeys(dialog).last(), QStringLiteral("cmp2"));
    QCOMPARE(dialog.TS1->currentIndex(), 2);
    QCOMPARE(dialog.currTab, 3);
    QCOMPARE(shown(dialog), CompanyDetails{});
    QCOMPARE(fixture.storedCount(), QStringLiteral("3"));
    QCOMPARE(CompanyFixture::withoutListChanges(fixture.folder.databaseContent(CompanyRegistry::databaseFileName(2))),
             fixture.newCompanyContent());
    // The line ends in a tab character with nothing after it, as the company has no name when it
    // is added.
    QCOMPARE(fixture.listChanges(2), QStringList{QStringLiteral("company-added\t2\t")});
    QCOMPARE(CompanySettings(fixture.folder.path()).details(0).tel, QStringLiteral("02-7777"));
    // The count and the database exist at once, but the section waits for the next save. A server
    // keeps no such section, hence the condition.
    if (!fixture.folder.onServer())
        QVERIFY(!fixture.registryText().contains(QStringLiteral("[cmp2]")));

    type(dialog.txtcpname, QStringLiteral("丁公司"));
    QCOMPARE(dialog.TS1->tabText(2), QStringLiteral("丁公司"));
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    QCOMPARE(CompanySettings(fixture.folder.path()).details(2), (CompanyDetails{QStringLiteral("丁公司"), {}, {}, {}}));
    // The save writes all four keys, also those left empty.
    if (!fixture.folder.onServer())
        QCOMPARE(fixture.sectionLines(2), (QStringList{QStringLiteral("name=丁公司"), QStringLiteral("addr="),
                                                       QStringLiteral("tel="), QStringLiteral("memo=")}));
}

// Closing the box drops the typed name but doesn't undo the adding: the count stays at 3 and the
// database stays in place. Such a company must read as empty details and still be offered for
// choosing.
void tst_frmConfig::addThenCloseBoxLeavesSectionUnwritten()
{
    CompanyFixture fixture(2);
    ScriptedPrompts prompts;
    prompts.askAnswers = {true};
    OpenDialog open(fixture);
    QTest::mouseClick(open.dialog.cmdAdd, Qt::LeftButton);
    type(open.dialog.txtcpname, QStringLiteral("丁公司"));
    open.dialog.close();

    QCOMPARE(fixture.storedCount(), QStringLiteral("3"));
    QCOMPARE(CompanySettings(fixture.folder.path()).details(2), CompanyDetails{});
    if (!fixture.folder.onServer()) {
        QVERIFY(QFile::exists(fixture.folder.databasePath(2)));
        QVERIFY(!fixture.registryText().contains(QStringLiteral("[cmp2]")));
    }
    // The chooser lists by count, so the unnamed company gets a button with no text.
    frmMain main(fixture.folder.path());
    const frmGetDB chooser(main, CompanyRegistry(fixture.folder.path()));
    QCOMPARE(chooser.Option1.size(), 3);
    QCOMPARE(chooser.Option1.at(2)->text(), QString());
}

void tst_frmConfig::addWithMissingTemplateChangesNothing()
{
    if (TestServer::requested())
        QSKIP("a server company is made without the folder's template");
    CompanyFixture fixture(2);
    // The template goes before the snapshot is taken; otherwise its absence would itself show up
    // as a difference.
    const QString templatePath = fixture.folder.file(ProgramFolder::templateFileName());
    QVERIFY(QFile::remove(templatePath));
    const auto before = fixture.snapshot();
    ScriptedPrompts prompts;
    prompts.askAnswers = {true};
    OpenDialog open(fixture);

    QTest::mouseClick(open.dialog.cmdAdd, Qt::LeftButton);

    // The question comes first and the missing template is reported only after the yes, as an
    // error.
    QCOMPARE(prompts.texts(), (QStringList{SettingsTexts::confirmAdd, SettingsTexts::missingTemplate.arg(templatePath)}));
    QCOMPARE(prompts.shown.at(1).title, SharedTexts::errorTitle);
    // No tab was added, and the first company is still shown with its own texts.
    QCOMPARE(open.dialog.TS1->count(), 2);
    QCOMPARE(open.dialog.currTab, 1);
    QCOMPARE(shown(open.dialog), fixture.companies.at(0));
    QCOMPARE(fixture.snapshot(), before);
}

void tst_frmConfig::removeRebuildsTabsWithoutSavingRemovedCompany()
{
    CompanyFixture fixture;
    const auto before = fixture.snapshot();
    const auto rowsBefore = fixture.contentsWithoutListChanges();
    ScriptedPrompts prompts;
    prompts.askAnswers = {true};
    OpenDialog open(fixture);
    frmConfig& dialog = open.dialog;
    clickTab(dialog, 1);
    // An unsaved edit on the company about to go. If the removal saved it, or saved it afterwards
    // under index 1, the new name would land on the company that moves there.
    retype(dialog.txtcpname, QStringLiteral("改過的名稱"));

    QTest::mouseClick(dialog.cmdDel, Qt::LeftButton);

    QCOMPARE(prompts.texts(), QStringList{SettingsTexts::confirmRemove});
    QCOMPARE(prompts.shown.at(0).title, SharedTexts::messageTitle);
    CompanySettings settings(fixture.folder.path());
    QCOMPARE(settings.details(0), fixture.companies.at(0));
    // The third company now answers at index 1 with its own details, untouched by the edit above.
    QCOMPARE(settings.details(1), fixture.companies.at(2));
    QCOMPARE(fixture.storedCount(), QStringLiteral("2"));
    QCOMPARE(fixture.contentsWithoutListChanges().value(CompanyRegistry::databaseFileName(1)),
             rowsBefore.value(CompanyRegistry::databaseFileName(2)));
    // In a folder the last slot is not deleted: its section is emptied and its database file keeps
    // the same bytes. The lowered count is what takes it out of use.
    if (!fixture.folder.onServer()) {
        QCOMPARE(fixture.sectionLines(2), emptySection);
        QCOMPARE(fixture.folder.readBytes(CompanyRegistry::databaseFileName(2)),
                 before.value(CompanyRegistry::databaseFileName(2)));
    }
    QCOMPARE(tabCaptions(dialog), (QStringList{QStringLiteral("甲公司"), QStringLiteral("丙公司")}));
    QCOMPARE(tabKeys(dialog), (QStringList{QStringLiteral("cmp0"), QStringLiteral("cmp1")}));
    // After the rebuild the dialog starts over on the first company, as if newly opened.
    QCOMPARE(dialog.TS1->currentIndex(), 0);
    QCOMPARE(dialog.currTab, 1);
    QCOMPARE(dialog.editState, 3);
    QCOMPARE(shown(dialog), fixture.companies.at(0));

    // The tabs work on as before: switching saves the first and shows the moved one.
    clickTab(dialog, 1);
    QCOMPARE(shown(dialog), fixture.companies.at(2));
    QCOMPARE(CompanySettings(fixture.folder.path()).details(0), fixture.companies.at(0));
}

void tst_frmConfig::cancelledConfirmationChangesNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question");
    // The first column is the button's object name, which the test uses to find it.
    QTest::newRow("add") << QStringLiteral("cmdAdd") << SettingsTexts::confirmAdd;
    QTest::newRow("remove") << QStringLiteral("cmdDel") << SettingsTexts::confirmRemove;
}

void tst_frmConfig::cancelledConfirmationChangesNothing()
{
    QFETCH(QString, button);
    QFETCH(QString, question);
    CompanyFixture fixture;
    const auto before = fixture.snapshot();
    ScriptedPrompts prompts;
    prompts.askAnswers = {false};
    OpenDialog open(fixture);
    clickTab(open.dialog, 1);
    retype(open.dialog.txtTel, QStringLiteral("未存"));
    // This snapshot follows the tab click, which has already saved the first company. Matching the
    // earlier one too shows that saving unedited texts alters nothing.
    const auto beforeClick = fixture.snapshot();

    QTest::mouseClick(open.dialog.findChild<QPushButton*>(button), Qt::LeftButton);

    QCOMPARE(prompts.texts(), QStringList{question});
    QCOMPARE(fixture.snapshot(), beforeClick);
    QCOMPARE(fixture.snapshot(), before);
    QCOMPARE(tabCaptions(open.dialog).size(), 3);
    QCOMPARE(open.dialog.currTab, 2);
    // The typed text survives a no, still unsaved in its box.
    QCOMPARE(open.dialog.txtTel->text(), QStringLiteral("未存"));
}

void tst_frmConfig::refusedRemovalTellsWhy_data()
{
    QTest::addColumn<int>("companies");
    QTest::addColumn<int>("openCompany");  // -1: none
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("message");
    // Columns are companies, open company, tab and message. The first row has a single company and
    // none open; the second has three, with the open one on the tab being removed.
    QTest::newRow("last remaining") << 1 << -1 << 0 << SettingsTexts::cannotRemove;
    QTest::newRow("the open one") << 3 << 1 << 1 << SettingsTexts::cannotRemoveOpen;
}

void tst_frmConfig::refusedRemovalTellsWhy()
{
    QFETCH(int, companies);
    QFETCH(int, openCompany);
    QFETCH(int, tab);
    QFETCH(QString, message);
    CompanyFixture fixture(companies);
    const auto before = fixture.snapshot();
    ScriptedPrompts prompts;
    prompts.askAnswers = {true};
    // A table column can't easily hold "none", so -1 stands for it and becomes an empty optional
    // here.
    OpenDialog open(fixture, openCompany < 0 ? std::nullopt : std::optional<int>(openCompany));
    clickTab(open.dialog, tab);

    QTest::mouseClick(open.dialog.cmdDel, Qt::LeftButton);

    // The user is asked before the refusal is told, and the yes doesn't override it.
    QCOMPARE(prompts.texts(), (QStringList{SettingsTexts::confirmRemove, message}));
    QCOMPARE(prompts.shown.at(1).kind, QStringLiteral("tell"));
    QCOMPARE(prompts.shown.at(1).title, SharedTexts::messageTitle);
    QCOMPARE(fixture.snapshot(), before);
    QCOMPARE(open.dialog.TS1->count(), companies);
    QCOMPARE(shown(open.dialog), fixture.companies.at(tab));
}

void tst_frmConfig::brokenCountShowsFirstCompanyAndOkRepairsIt()
{
    if (TestServer::requested())
        QSKIP("a server's count is its list's rows, not a registry line");
    CompanyFixture fixture;
    // A count that isn't a number; the dialog must fall back to one company instead of showing
    // none.
    CompanyRegistry(fixture.folder.path()).write(QStringLiteral("var"), QStringLiteral("comps"), QStringLiteral("abc"));
    OpenDialog open(fixture);
    QCOMPARE(tabCaptions(open.dialog), QStringList{fixture.companies.at(0).name});
    QCOMPARE(shown(open.dialog), fixture.companies.at(0));

    QTest::mouseClick(open.dialog.cmdOK, Qt::LeftButton);
    // OK writes the number of tabs shown, so the unreadable count becomes 1.
    QCOMPARE(fixture.storedCount(), QStringLiteral("1"));
}

void tst_frmConfig::unstorableTextKeepsTheTabAndTheText()
{
    CompanyFixture fixture;
    const auto before = fixture.snapshot();
    ScriptedPrompts prompts;
    OpenDialog open(fixture);
    frmConfig& dialog = open.dialog;
    // Set directly because the emoji takes two QChars, which type() would send as two separate key
    // presses.
    dialog.txtMemo->setPlainText(QStringLiteral("發薪😀"));

    clickTab(dialog, 2);

    QCOMPARE(prompts.texts(), QStringList{SettingsTexts::unencodable.arg(QStringLiteral("😀"))});
    QCOMPARE(prompts.shown.at(0).title, SharedTexts::errorTitle);
    // The focus goes to the box holding the text that can't be stored, so the user sees what to
    // change.
    QCOMPARE(dialog.focusWidget(), dialog.txtMemo);
    // The click on tab 2 is undone: the first tab stays current, with its text kept for
    // correcting.
    QCOMPARE(dialog.TS1->currentIndex(), 0);
    QCOMPARE(dialog.currTab, 1);
    QCOMPARE(dialog.txtMemo->toPlainText(), QStringLiteral("發薪😀"));
    QCOMPARE(fixture.snapshot(), before);

    // OK has to save as well, so it is refused for the same reason and the dialog stays open.
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QCOMPARE(fixture.snapshot(), before);
}

void tst_frmConfig::showSettingsRefusesRemovingTheOpenCompany()
{
    CompanyFixture fixture;
    const auto before = fixture.snapshot();
    ScriptedPrompts prompts;
    prompts.askAnswers = {true};
    bool ran = false;
    // Queued before ShowSettings, which hands the open dialog to this handler; the clicks happen
    // while that call is still running.
    prompts.dialogHandlers << [&](QDialog& shownDialog) {
        auto& dialog = dynamic_cast<frmConfig&>(shownDialog);
        clickTab(dialog, 1);
        QTest::mouseClick(dialog.cmdDel, Qt::LeftButton);
        ran = true;
    };
    frmMain main(fixture.folder.path());
    // A server finds the window's company by its connection string.
    main.openCompany(CompanyRegistry::databaseFileName(1), fixture.folder.strConn(1));

    main.ShowSettings();

    // Shows that the handler got to its end; without it, a dialog that never opened would leave
    // the folder unchanged too.
    QVERIFY(ran);
    QCOMPARE(prompts.texts(), (QStringList{SettingsTexts::confirmRemove, SettingsTexts::cannotRemoveOpen}));
    QCOMPARE(fixture.snapshot(), before);
}

void tst_frmConfig::removalBeforeTheOpenCompanyMovesTheMainWindowWithIt()
{
    CompanyFixture fixture;
    ScriptedPrompts prompts;
    prompts.askAnswers = {true};
    // Handlers are used in the order queued: starting the main window takes the company choice,
    // and ShowSettings takes the second one.
    prompts.dialogHandlers << choosingCompany(2);
    prompts.dialogHandlers << [](QDialog& shownDialog) {
        auto& dialog = dynamic_cast<frmConfig&>(shownDialog);
        QTest::mouseClick(dialog.cmdDel, Qt::LeftButton);  // the first company
        dialog.close();
    };
    frmMain main(fixture.folder.path());
    startMainWindow(main);
    QCOMPARE(main.DBName(), CompanyRegistry::databaseFileName(2));

    main.ShowSettings();

    QCOMPARE(prompts.texts(), QStringList{SettingsTexts::confirmRemove});
    // The open company was index 2; removing company 0 moved it to 1, and both the name and the
    // connection string must follow. Otherwise the window would go on with a slot no longer in the
    // list.
    QCOMPARE(main.DBName(), CompanyRegistry::databaseFileName(1));
    QCOMPARE(main.strConn(), fixture.folder.strConn(1));
    QCOMPARE(CompanySettings(fixture.folder.path()).details(1), fixture.companies.at(2));
    // The window goes on with its own company's employees.
    main.tbr_ButtonClick(QStringLiteral("employee"));
    QCOMPARE(dataGrid(main)->model()->rowCount(), 1);
    // The single employee carries the company's own name, which tells whose database the grid is
    // reading.
    QCOMPARE(dataGrid(main)->model()->index(0, 1).data().toString(), fixture.companies.at(2).name);
}

// Each company's resend days show on its tab; what is typed is handed back
// (a removal carries the later companies' along) and stored by the main
// window, each in its own company with its audit row.
void tst_frmConfig::resendDaysAreTypedPerCompanyAndStoredByTheWindow()
{
    CompanyFixture fixture;
    // Opens a new connection for each reading, so it returns what is stored and not what the
    // dialog holds.
    const auto days = [&](int company) {
        Connection connection(fixture.folder.strConn(company));
        return ResendDays::of(connection.db());
    };
    {
        // Gives the third company a value of its own, so its tab can be told apart from those
        // showing the default.
        Connection third(fixture.folder.strConn(2));
        ResendDays::set(third.db(), 12);
    }
    ScriptedPrompts prompts;
    prompts.askAnswers = {true};
    QMap<int, int> handedBack;
    prompts.dialogHandlers << [&](QDialog& shownDialog) {
        auto& dialog = dynamic_cast<frmConfig&>(shownDialog);
        QCOMPARE(dialog.spnResend->value(), ResendRule::kDefaultDays);
        dialog.spnResend->setValue(20);
        // Leaving the tab must keep the 20 in the dialog without writing it, as the way back to
        // tab 0 checks.
        clickTab(dialog, 2);
        QCOMPARE(dialog.spnResend->value(), 12);
        dialog.spnResend->setValue(30);
        clickTab(dialog, 0);
        QCOMPARE(dialog.spnResend->value(), 20);  // as typed, stored by nobody yet
        QCOMPARE(days(0), ResendRule::kDefaultDays);
        clickTab(dialog, 1);
        // Removing the middle company moves the third to index 1, and the 30 typed for it has to
        // move from key 2 to key 1.
        QTest::mouseClick(dialog.cmdDel, Qt::LeftButton);
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        // Read while the dialog is still there; the window does the storing after this handler
        // returns.
        handedBack = dialog.resendDays();
    };
    frmMain main(fixture.folder.path());
    main.openCompany(CompanyRegistry::databaseFileName(0), fixture.folder.strConn(0));

    main.ShowSettings();

    // What was typed as 20 on tab 0 and 30 on tab 2 comes back under the indexes valid after the
    // removal. No entry is left for index 2.
    QCOMPARE(handedBack, (QMap<int, int>{{0, 20}, {1, 30}}));
    QCOMPARE(days(0), 20);
    QCOMPARE(days(1), 30);
    Connection second(fixture.folder.strConn(1));
    // The old value in the row is the 12 set at the start under index 2, so the row was written in
    // the database that moved to index 1.
    QCOMPARE(AuditTrail(second.db()).rows().constLast().detail, QStringLiteral("12 -> 30"));
}

// The record of the company on the shown tab, not of the first one.
void tst_frmConfig::auditShowsTheShownCompanysRecordReadOnly()
{
    CompanyFixture fixture;
    {
        // Puts the one record in company 1 and none in company 0, so a dialog reading the first
        // company would show a different number of rows.
        Connection second(fixture.folder.strConn(1));
        AuditTrail trail(second.db());
        trail.recordAlone({AuditAction::EmployeeAdded, QStringLiteral("A001")});
        QCOMPARE(trail.rows().size(), 1);
    }
    ScriptedPrompts prompts;
    OpenDialog open(fixture);
    clickTab(open.dialog, 1);
    QStringList shown;
    bool readOnly = false;
    // Queued before the click, as the audit dialog is handled while the click is still being
    // processed.
    prompts.dialogHandlers << [&](QDialog& dialog) {
        auto* grid = dynamic_cast<frmAudit&>(dialog).dgAudit;
        // The row count is part of the loop condition: with no row or several, nothing is
        // collected and the size check below fails, without touching a missing item.
        for (int c = 0; grid->rowCount() == 1 && c < grid->columnCount(); ++c)
            shown << grid->item(0, c)->text();
        readOnly = grid->editTriggers() == QAbstractItemView::NoEditTriggers;
        dialog.reject();
    };
    QTest::mouseClick(open.dialog.cmdAudit, Qt::LeftButton);

    // An empty queue means the audit dialog did open, and no message came up along the way.
    QVERIFY(prompts.dialogHandlers.isEmpty());
    QVERIFY(prompts.shown.isEmpty());
    QVERIFY(readOnly);
    QCOMPARE(shown.size(), SettingsTexts::auditColumns.size());
    // Columns 2 and 3 hold the action's text and its detail; column 1, checked last, holds the
    // user.
    QCOMPARE(shown.mid(2, 2), (QStringList{AuditTrail::actionText(AuditAction::EmployeeAdded), QStringLiteral("A001")}));
    Connection company(fixture.folder.strConn(1));
    QCOMPARE(shown.at(1), AuditTrail::userOf(company.db()));
}

// Uses the macro with a full application object, since the tests create widgets.
QTEST_MAIN(tst_frmConfig)
#include "tst_frmConfig.moc"
