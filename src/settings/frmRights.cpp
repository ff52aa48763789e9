/*
 * Shows the company rights in a table and grants or revokes the one put together in the three
 * boxes. Both buttons go through change(), which passes the boxes to RightsSettings and then fills
 * the table again from what is stored. A company's position in cboCompany serves as its number, so
 * that box must hold the companies in index order and without gaps.
 */
#include "settings/frmRights.h"

#include "platform/FailureReport.h"
#include "platform/SharedTexts.h"
#include "settings/CompanySettings.h"
#include "settings/texts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

frmRights::frmRights(const QString& programFolder, QWidget* parent) : QDialog(parent), m_rights(programFolder)
{
    setObjectName(QStringLiteral("frmRights"));
    setWindowTitle(SettingsTexts::rightsCaption);
    setFont(QFont(SharedTexts::mingFont, 12));
    dgRights = new QTableWidget(0, int(SettingsTexts::rightsColumns.size()), this);
    dgRights->setObjectName(QStringLiteral("dgRights"));
    dgRights->setHorizontalHeaderLabels(SettingsTexts::rightsColumns);
    dgRights->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgRights->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgRights->horizontalHeader()->setStretchLastSection(true);

    cboLogin = new QComboBox(this);
    cboLogin->setObjectName(QStringLiteral("cboLogin"));
    cboLogin->setEditable(true);
    cboCompany = new QComboBox(this);
    cboCompany->setObjectName(QStringLiteral("cboCompany"));
    cboDuty = new QComboBox(this);
    cboDuty->setObjectName(QStringLiteral("cboDuty"));
    // The duty itself travels as the item's data, so the row handler and change() go by its value
    // and not by the text shown.
    for (Duty duty : {Duty::Clerk, Duty::Releaser})
        cboDuty->addItem(RightsSettings::dutyText(duty), int(duty));
    cmdGrant = new QPushButton(SettingsTexts::grantButton, this);
    cmdGrant->setObjectName(QStringLiteral("cmdGrant"));
    cmdRevoke = new QPushButton(SettingsTexts::revokeButton, this);
    cmdRevoke->setObjectName(QStringLiteral("cmdRevoke"));
    connect(cmdGrant, &QPushButton::clicked, this, &frmRights::cmdGrant_Click);
    connect(cmdRevoke, &QPushButton::clicked, this, &frmRights::cmdRevoke_Click);
    // A row chosen fills the boxes, ready to revoke it.
    connect(dgRights, &QTableWidget::currentCellChanged, this, [this](int row) {
        // The table reports row -1 when no cell is current any more, and there are no items to
        // read then.
        if (row < 0)
            return;
        cboCompany->setCurrentIndex(dgRights->item(row, 0)->data(Qt::UserRole).toInt());
        cboLogin->setCurrentText(dgRights->item(row, 2)->text());
        cboDuty->setCurrentIndex(cboDuty->findData(dgRights->item(row, 3)->data(Qt::UserRole)));
    });

    auto* choice = new QHBoxLayout;
    for (QWidget* widget : std::initializer_list<QWidget*>{cboLogin, cboCompany, cboDuty, cmdGrant, cmdRevoke})
        choice->addWidget(widget);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dgRights);
    layout->addLayout(choice);
    layout->addWidget(buttons);
    resize(720, 420);

    // When a read fails the dialog still opens, with whatever was filled before the failure.
    reportingFailure([this] {
        cboLogin->addItems(m_rights.logins());
        // Filling the empty box selects its first login. This takes that back, so no login gets a
        // right merely because it came first in the list.
        cboLogin->setCurrentIndex(-1);
        const QList<CompanyDetails> companies = CompanySettings(m_rights.folder()).all();
        for (int i = 0; i < companies.size(); ++i)
            cboCompany->addItem(QString::number(i) + u' ' + companies.at(i).name);
        ShowRights();
    });
}

void frmRights::ShowRights()
{
    // Read before the table is touched: a failure here leaves the old rows standing.
    const QList<CompanyRightRow> rows = m_rights.all();
    dgRights->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const CompanyRightRow& row = rows.at(r);
        const QStringList cells{QString::number(row.company), row.companyName, row.login,
                                RightsSettings::dutyText(row.duty)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            // The row handler reads the company's number back from here and the duty from column
            // 3. The login needs no such data, for its text is the value.
            if (c == 0)
                item->setData(Qt::UserRole, row.company);
            if (c == 3)
                item->setData(Qt::UserRole, int(row.duty));
            dgRights->setItem(r, c, item);
        }
    }
    dgRights->resizeColumnsToContents();
}

void frmRights::change(bool grant)
{
    // A change that fails skips ShowRights(): the table keeps the rows last read, and the boxes
    // keep what was typed for another try.
    reportingFailure([&] {
        const QString login = cboLogin->currentText().trimmed();
        const int company = cboCompany->currentIndex();
        const auto duty = Duty(cboDuty->currentData().toInt());
        if (grant)
            m_rights.grant(login, company, duty);
        else
            m_rights.revoke(login, company, duty);
        ShowRights();
    });
}

void frmRights::cmdGrant_Click()
{
    change(true);
}

void frmRights::cmdRevoke_Click()
{
    change(false);
}
