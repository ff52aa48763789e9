/*
 * Edits the companies through one set of boxes shared by the tabs. currTab names the company the
 * boxes hold, while the tab bar's own index may already point at the next one;
 * saveAndShowSelected() stores the first, reads the second and only then moves currTab. editState
 * decides whether a change reported by the tab bar runs that save, so code that moves tabs itself
 * takes it out of state 3 first. Resend days go another way: they gather in m_resendDays by
 * company index, and a removal renumbers them.
 */
#include "settings/frmConfig.h"

#include "db/AuditTrail.h"
#include "db/Connection.h"
#include "folder/CompanyRegistry.h"
#include "output/ResendDays.h"
#include "platform/Accelerators.h"
#include "platform/FailureReport.h"
#include "platform/JoinPath.h"
#include "platform/Placement.h"
#include "platform/Prompts.h"
#include "platform/SharedTexts.h"
#include "settings/frmAudit.h"
#include "settings/frmRights.h"
#include "settings/texts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>

#include "platform/Prompts.h"
#include "settings/backupTexts.h"
#include "settings/frmBackups.h"

namespace {

QPushButton* button(QWidget* parent, const QString& name, const QString& text, int left, int width)
{
    auto* result = placed(new QPushButton(text, parent), name, left, 360, width, 375);
    QFont font = result->font();
    font.setPointSizeF(9.6);
    result->setFont(font);
    // Enter in a box must not press a button.
    result->setAutoDefault(false);
    return result;
}

QPlainTextEdit* multiLineBox(QWidget* parent, const QString& name, int top, int width, int height)
{
    auto* result = placed(new QPlainTextEdit(parent), name, 1560, top, width, height);
    // Lines wrap at the box's width, so there is nothing to scroll sideways.
    result->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on, as in every other box: a TAB has no place in the registry.
    result->setTabChangesFocus(true);
    return result;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, int top)
{
    auto* result = placed(new QLabel(text, parent), name, 240, top, 1320, 375);
    result->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return result;
}

} // namespace

frmConfig::frmConfig(const QString& programFolder, std::optional<int> openCompany, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      m_settings(programFolder), m_openCompany(openCompany), m_folder(programFolder)
{
    // The controls must exist before the connects, which take their pointers, and before
    // LoadCompanies(), which fills them. The handlers are already connected while the tabs are
    // built; editState 0 is what keeps TS1_Click() from saving then.
    buildControls();
    connect(TS1, &QTabBar::currentChanged, this, &frmConfig::TS1_Click);
    connect(txtcpname, &QLineEdit::textChanged, this, &frmConfig::txtcpname_Change);
    connect(cmdOK, &QPushButton::clicked, this, &frmConfig::cmdOK_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmConfig::cmdAdd_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmConfig::cmdDel_Click);
    connect(cmdRestore, &QPushButton::clicked, this, &frmConfig::cmdRestore_Click);
    connect(cmdBackup, &QPushButton::clicked, this, &frmConfig::cmdBackup_Click);
    connect(cmdAudit, &QPushButton::clicked, this, &frmConfig::cmdAudit_Click);
    connect(cmdRights, &QPushButton::clicked, this, &frmConfig::cmdRights_Click);
    LoadCompanies();
    showWhatTheLoginMay();
    Accelerators::give(*this);
}

void frmConfig::buildControls()
{
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(SettingsTexts::caption);
    setFont(QFont(SharedTexts::mingFont, 12));
    setFixedSize(twips(7632), twips(6096));

    Frame1 = placed(new QGroupBox(SettingsTexts::caption, this), QStringLiteral("Frame1"), 120, 240, 7335, 5655);
    cmdAdd = button(Frame1, QStringLiteral("cmdAdd"), SettingsTexts::add, 4560, 735);
    cmdDel = button(Frame1, QStringLiteral("cmdDel"), SettingsTexts::remove, 5280, 735);
    cmdOK = button(Frame1, QStringLiteral("cmdOK"), SettingsTexts::done, 6000, 1215);
    cmdRestore = button(Frame1, QStringLiteral("cmdRestore"), BackupTexts::restoreButton, 3240, 1215);
    cmdBackup = button(Frame1, QStringLiteral("cmdBackup"), BackupTexts::backupButton, 600, 1215);
    cmdAudit = button(Frame1, QStringLiteral("cmdAudit"), SettingsTexts::auditButton, 1920, 1215);
    cmdRights = button(Frame1, QStringLiteral("cmdRights"), SettingsTexts::rightsButton, 600, 1215);
    TS1 = placed(new QTabBar(Frame1), QStringLiteral("TS1"), 120, 720, 7095, 4695);
    TS1->setExpanding(false);
    TS1->setUsesScrollButtons(true);

    // Lies over the tab strip's page, so the tabs keep only their strip.
    Frame2 = placed(new QGroupBox(Frame1), QStringLiteral("Frame2"), 240, 1080, 6855, 4215);
    TS1->setFixedHeight(Frame2->y() - TS1->y());
    lbcpname = label(Frame2, QStringLiteral("lbcpname"), SettingsTexts::nameLabel, 360);
    txtcpname = placed(new QLineEdit(Frame2), QStringLiteral("txtcpname"), 1560, 240, 4695, 405);
    lbaddr = label(Frame2, QStringLiteral("lbaddr"), SettingsTexts::addrLabel, 840);
    txtAddr = multiLineBox(Frame2, QStringLiteral("txtAddr"), 840, 4695, 615);
    lbTel = label(Frame2, QStringLiteral("lbTel"), SettingsTexts::telLabel, 1680);
    txtTel = placed(new QLineEdit(Frame2), QStringLiteral("txtTel"), 1560, 1680, 2535, 375);
    lbMemo = label(Frame2, QStringLiteral("lbMemo"), SettingsTexts::memoLabel, 2400);
    txtMemo = multiLineBox(Frame2, QStringLiteral("txtMemo"), 2400, 4935, 1335);
    lbResend = placed(new QLabel(SettingsTexts::resendDaysLabel, Frame2), QStringLiteral("lbResend"), 240, 3780, 2520, 375);
    lbResend->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    spnResend = placed(new QSpinBox(Frame2), QStringLiteral("spnResend"), 2820, 3780, 1095, 375);
    spnResend->setRange(ResendDays::kLeast, ResendDays::kMost);
    spnResend->setSuffix(SettingsTexts::resendDaysUnit);
    lbResend->setBuddy(spnResend);
}

void frmConfig::showResendDays()
{
    // What is stored, read as the tab is shown (0 when it cannot be read:
    // nothing is kept then); what the clerk typed for it before, if any.
    const int index = currTab - 1;
    // Zeroed first: a failed read leaves the variable untouched, and keepResendDays() would then
    // compare the box with the days of the company shown before.
    m_shownResend = 0;
    reportingFailure([&] { m_shownResend = m_settings.resendDays(index); });
    // Days typed earlier win over the stored ones. With 30 stored and 45 typed, the box shows 45
    // again while m_shownResend is 30, so leaving the tab still counts as a change.
    spnResend->setValue(m_resendDays.value(index, m_shownResend != 0 ? m_shownResend : ResendDays::kLeast));
}

void frmConfig::keepResendDays()
{
    if (m_shownResend == 0)
        return;
    // Compared with the stored value, not with the last one typed: with 30 stored, 45 makes an
    // entry, and setting the box back to 30 removes it, so nothing is handed on for that company.
    if (spnResend->value() != m_shownResend)
        m_resendDays[currTab - 1] = spnResend->value();
    else
        m_resendDays.remove(currTab - 1);
}

// Builds the tabs from the registry; used by the load and after a removal.
// While it runs the tab handling stays silent, whatever the tab bar reports
// as tabs go and come: the boxes still show a company that may be gone.
void frmConfig::LoadCompanies()
{
    editState = 0;
    while (TS1->count() > 0)
        TS1->removeTab(0);
    compInfo = m_settings.all();
    for (int i = 0; i < compInfo.size(); ++i)
        addCompanyTab(i, compInfo.at(i).name);
    TS1->setCurrentIndex(0);
    // With no companies the index is -1: currTab becomes 0 and compInfo.value(-1) gives empty
    // details. currTab is set before showCompany(), because filling the name box calls
    // txtcpname_Change(), which writes to the tab currTab names.
    currTab = TS1->currentIndex() + 1;
    editState = 3;
    showCompany(compInfo.value(currTab - 1));
    showResendDays();
}

// The index must equal the position addTab() gives, for the other methods take a tab's position as
// its company's number. Both callers see to it: one starts from an empty bar, the other adds only
// at the end.
void frmConfig::addCompanyTab(int index, const QString& name)
{
    const int position = TS1->addTab(name);
    TS1->setTabData(position, CompanyRegistry::sectionOf(index));
}

void frmConfig::TS1_Click()
{
    if (editState == 3)
        saveAndShowSelected();
}

QWidget* frmConfig::boxOf(Field field) const
{
    switch (field) {
    case Field::CompanyAddress:
        return txtAddr;
    case Field::CompanyTel:
        return txtTel;
    case Field::CompanyMemo:
        return txtMemo;
    default:
        return txtcpname;
    }
}

// With the second company shown and the fourth tab clicked, currTab is 2 and the bar's index is 3:
// company 1 is saved, company 3 is read, and currTab becomes 4. Called for OK or an add, both are
// the same company.
bool frmConfig::saveAndShowSelected()
{
    const auto refusal = CompanySettings::check(shownCompany());
    if (refusal)
        Prompts::instance().tell(refusal->text, refusal->title);
    // The selected company is read before it counts as shown: boxes still
    // holding the one before must never be saved as the selected one (a
    // server that stops answering fails the read).
    CompanyDetails selected;
    // Must run while currTab still names the company whose days are in the box.
    keepResendDays();
    if (refusal || !reportingFailure([&] {
            m_settings.setDetails(currTab - 1, shownCompany());
            selected = m_settings.details(TS1->currentIndex());
        })) {
        if (refusal)
            boxOf(refusal->field)->setFocus();
        // Going back to the old tab is itself a reported change; state 0 stops it from calling
        // this method again with the same unsaved boxes.
        const qint16 state = editState;
        editState = 0;
        TS1->setCurrentIndex(currTab - 1);
        editState = state;
        return false;
    }
    // Set before the boxes are filled: the new name reaches txtcpname_Change(), which would
    // otherwise put it on the tab just left.
    currTab = TS1->currentIndex() + 1;
    showCompany(selected);
    showResendDays();
    return true;
}

void frmConfig::txtcpname_Change()
{
    // In state 1 the boxes are being cleared for a new company while currTab still names the old
    // one, whose tab would lose its name.
    if (editState != 1)
        TS1->setTabText(currTab - 1, txtcpname->text());
}

void frmConfig::cmdOK_Click()
{
    // The count is repaired only after the shown company is saved, and the dialog stays open when
    // either step fails.
    if (saveAndShowSelected() && reportingFailure([&] { m_settings.repairCount(); }))
        accept();
}

void frmConfig::cmdAdd_Click()
{
    if (!Prompts::instance().ask(SettingsTexts::confirmAdd, SharedTexts::messageTitle))
        return;
    if (!saveAndShowSelected())
        return;
    int index = 0;
    if (!reportingFailure([&] { index = m_settings.add(); }))
        return;
    // On a server another clerk may have added companies meanwhile: the
    // tabs then show them too before the new one is selected.
    if (index != TS1->count() && !reportingFailure([&] { LoadCompanies(); }))
        return;
    // Set after LoadCompanies(), which leaves the state at 3. In state 3, selecting the new tab
    // below would save the empty boxes over the company currTab still names.
    editState = 1;
    ClearCompanyFields();
    // With three tabs, a new index of 3 adds the fourth tab here. An index of 4 had the tabs
    // loaded again, and a tab that load already made must not be added twice.
    if (index == TS1->count())
        addCompanyTab(index, QString());
    TS1->setCurrentIndex(index);
    currTab = index + 1;
    editState = 3;
    showResendDays();
    // The new company is named first.
    txtcpname->setFocus();
}

void frmConfig::cmdDel_Click()
{
    if (!Prompts::instance().askRisky(SettingsTexts::confirmRemove, SharedTexts::messageTitle))
        return;
    const int removed = currTab - 1;
    if (!reportingFailure([&] { m_settings.remove(removed, m_openCompany); }, SharedTexts::messageTitle))
        return;
    // With company 3 open and company 1 removed, the open one is now 2. The next removal in this
    // dialog is checked against the new number too.
    if (m_openCompany && removed < *m_openCompany)
        m_openCompany = *m_openCompany - 1;
    // The days typed for the companies after it follow them down a number.
    QMap<int, int> moved;
    // Removing company 2 from days kept for 0, 2 and 3 leaves 0 and 2, the latter with the days of
    // the old 3.
    for (auto it = m_resendDays.cbegin(); it != m_resendDays.cend(); ++it)
        if (it.key() != removed)
            moved.insert(it.key() > removed ? it.key() - 1 : it.key(), it.value());
    m_resendDays = moved;
    // Comes after the renumbering, because showResendDays() looks up the typed days by the new
    // numbers.
    LoadCompanies();
}

void frmConfig::ClearCompanyFields()
{
    txtcpname->clear();
    txtAddr->clear();
    txtTel->clear();
    txtMemo->clear();
}

void frmConfig::showCompany(const CompanyDetails& details)
{
    txtcpname->setText(details.name);
    txtAddr->setPlainText(details.addr);
    txtTel->setText(details.tel);
    txtMemo->setPlainText(details.memo);
}

CompanyDetails frmConfig::shownCompany() const
{
    // The values go in by position and are all text, so a changed order would still compile and
    // store them under the wrong names.
    return {txtcpname->text(), txtAddr->toPlainText(), txtTel->text(), txtMemo->toPlainText()};
}

void frmConfig::cmdAudit_Click()
{
    QList<AuditRow> rows;
    const QString dbName = CompanyRegistry::databaseFileName(currTab - 1);
    if (!reportingFailure([&] {
            // The connection lives only inside this block: the rows are copied out and it is gone
            // before the audit window opens, however long that stays open.
            Connection connection(CompanyRegistry(m_folder).strConn(dbName));
            rows = AuditTrail(connection.db()).rows();
        }))
        return;
    frmAudit audit(rows, this);
    Prompts::instance().run(audit);
}

void frmConfig::cmdBackup_Click()
{
    reportingFailure([this] {
        const QString made = Backups(m_folder).make(BackupInfo::Kind::Manual);
        Prompts::instance().tell(BackupTexts::made.arg(shownPath(made)), SharedTexts::messageTitle);
    });
}

void frmConfig::cmdRights_Click()
{
    frmRights rights(m_folder, this);
    Prompts::instance().run(rights);
}

void frmConfig::showWhatTheLoginMay()
{
    QString why;
    reportingFailure([&] { why = RightsSettings(m_folder).whyNotAdmin(); });
    // An empty reason means the login is an admin. This button follows the reason everywhere,
    // while adding, removing and the resend days are closed only where there are logins.
    cmdRights->setEnabled(why.isEmpty());
    cmdRights->setToolTip(why);
    // Only an office's admin changes its companies; a folder's clerk does.
    if (why.isEmpty() || !RightsSettings(m_folder).hasLogins())
        return;
    for (QWidget* control : std::initializer_list<QWidget*>{cmdAdd, cmdDel, spnResend}) {
        control->setEnabled(false);
        control->setToolTip(why);
    }
}

void frmConfig::cmdRestore_Click()
{
    const QList<BackupInfo> backups = Backups(m_folder).list();
    if (backups.isEmpty()) {
        Prompts::instance().tell(BackupTexts::noBackups, SharedTexts::messageTitle);
        return;
    }
    frmBackups list(backups, this);
    Prompts::instance().run(list);
    const auto chosen = list.chosen();
    if (!chosen)
        return;
    // Only the choice is noted here. accept() is called directly and not through cmdOK_Click(), so
    // this way out does not save the boxes.
    m_restoreFrom = chosen;
    accept();
}
