#include "folder/FolderCompanies.h"

#include "db/AuditTrail.h"
#include "db/ConnectionString.h"
#include "db/DatabaseCopy.h"
#include "folder/CompanyRegistry.h"
#include "folder/KeptCopiesShift.h"
#include "folder/KeptCopyRecord.h"
#include "folder/ProgramFolder.h"
#include "folder/texts.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/FileChange.h"
#include "platform/FolderLock.h"
#include "platform/JoinPath.h"

#include <QFileInfo>

FolderCompanies::FolderCompanies(QString programFolder)
    : m_folder(std::move(programFolder)), m_registry(joinPath(m_folder, CompanyRegistry::fileName()))
{
}

std::optional<qint16> FolderCompanies::count() const
{
    return CompanyRegistry::toInt16(m_registry.read(QStringLiteral("var"), QStringLiteral("comps")));
}

CompanyDetails FolderCompanies::company(int index) const
{
    CompanyDetails details;
    for (const QString& key : CompanyDetails::keys())
        *details.valueOf(key) = m_registry.read(CompanyRegistry::sectionOf(index), key);
    return details;
}

QList<ListedCompany> FolderCompanies::all() const
{
    // A count that is missing, not a number or below 1 lists the first
    // company alone, so a broken registry can still be repaired.
    const int companies = std::max(1, int(count().value_or(1)));
    QList<ListedCompany> listed;
    for (int i = 0; i < companies; ++i)
        listed << ListedCompany{company(i), CompanyRegistry::databaseFileName(i)};
    return listed;
}

QString FolderCompanies::strConn(const QString& dbName) const
{
    return ConnectionString::forCompany(QFileInfo(m_registry.path()).absolutePath(), dbName, {});
}

QString FolderCompanies::companyStrConn(int index) const
{
    const int companies = std::max(1, int(count().value_or(1)));
    if (index < 0 || index >= companies)
        throw Failure(FolderTexts::noSuchCompany.arg(index).arg(companies));
    return strConn(CompanyRegistry::databaseFileName(index));
}

std::optional<int> FolderCompanies::companyOf(const QString& databaseName, const QString&) const
{
    return CompanyRegistry::companyOfDatabase(databaseName);
}

void FolderCompanies::setCompanyValue(int index, const QString& key, const QString& value)
{
    m_registry.write(CompanyRegistry::sectionOf(index), key, value);
}

void FolderCompanies::setCount(int count)
{
    m_registry.write({CompanyRegistry::countValue(count)});
}

int FolderCompanies::readableCount() const
{
    const auto stored = count();
    if (!stored || *stored < 1)
        throw Failure(FolderTexts::registryUnreadable.arg(m_registry.path()));
    return *stored;
}

QString FolderCompanies::databasePath(int index) const
{
    return joinPath(m_folder, CompanyRegistry::databaseFileName(index));
}

void FolderCompanies::setDetails(int index, const CompanyDetails& details,
                                 const std::function<void(const QString& schema)>& refuse)
{
    const FolderLock lock(m_folder);
    refuse(CompanyRegistry::databaseFileName(index));
    const QStringList changed = company(index).keysDifferingFrom(details);
    if (changed.isEmpty() || !QFileInfo::exists(databasePath(index))) {
        m_registry.write(CompanyRegistry::companyValues(index, details));
        return;
    }
    // The settings live in the registry, so the company's own record holds
    // the change: the plan that puts the registry in place carries the row
    // and writes it last, so a kill anywhere leaves both or neither.
    FileChange change(m_folder);
    change.add(StagedFile::write(m_registry.path(), m_registry.contentWith(CompanyRegistry::companyValues(index, details))));
    change.setRecord(AuditTrail::plannedRow(CompanyRegistry::databaseFileName(index),
                                            {AuditAction::SettingsChanged, QString::number(index), changed.join(u',')},
                                            Clock::system()));
    change.commit([this](const QJsonObject& record) { AuditTrail::recordPlanned(m_folder, record, false); });
}

std::pair<int, QString> FolderCompanies::add(const std::optional<CompanyDetails>& details)
{
    const FolderLock lock(m_folder);
    // Only a registry that was read says which database files are free.
    const int index = readableCount();
    const QString templatePath = joinPath(m_folder, ProgramFolder::templateFileName());
    if (!QFileInfo(templatePath).isFile())
        throw Failure(FolderTexts::missingTemplate.arg(templatePath));
    // A file beyond the count is normally what a removal left behind, its
    // section emptied. One whose section still holds something belongs to a
    // company the count no longer reaches (a hand-edited count): replacing
    // it would lose it.
    const CompanyDetails hidden = company(index);
    if (QFileInfo::exists(databasePath(index)) && hidden != CompanyDetails{})
        throw Failure(FolderTexts::hiddenCompany.arg(CompanyRegistry::databaseFileName(index), hidden.name));

    QList<ProfileValue> values;
    if (details)
        values = CompanyRegistry::companyValues(index, *details);
    values << CompanyRegistry::countValue(index + 1);
    FileChange change(m_folder);
    change.add(DatabaseCopy::stage(templatePath, databasePath(index)),
               {DatabaseCopy::journalOf(databasePath(index))});
    change.add(StagedFile::write(m_registry.path(), m_registry.contentWith(values)));
    // The new company's own record opens with its coming, written by the
    // plan's last step like a change of its settings.
    change.setRecord(AuditTrail::plannedRow(CompanyRegistry::databaseFileName(index),
                                            {AuditAction::CompanyAdded, QString::number(index),
                                             details.value_or(CompanyDetails{}).name},
                                            Clock::system()));
    change.commit([this](const QJsonObject& record) { AuditTrail::recordPlanned(m_folder, record, false); });
    return {index, CompanyRegistry::databaseFileName(index)};
}

void FolderCompanies::remove(int index, const std::function<void(int companies, const QString& schema)>& refuse)
{
    const FolderLock lock(m_folder);
    const int companies = readableCount();
    refuse(companies, CompanyRegistry::databaseFileName(index));

    // The removed company's file may come back if the change is undone: a
    // journal of its own is settled first, as the others are by being read.
    DatabaseCopy::settle(databasePath(index));
    FileChange change(m_folder);
    QList<ProfileValue> values;
    for (int k = index + 1; k < companies; ++k) {
        // Its record names its kept copies where they move with it.
        change.add(DatabaseCopy::stage(databasePath(k), databasePath(k - 1),
                                       [k](const QString& staged) { KeptCopyRecord::follow(staged, k, k - 1); }),
                   {DatabaseCopy::journalOf(databasePath(k - 1))});
        values << CompanyRegistry::companyValues(k - 1, company(k));
    }
    // Emptied outright: a section left beyond the count may still hold
    // something, which must not come back as the last company.
    values << CompanyRegistry::companyValues(companies - 1, {}) << CompanyRegistry::countValue(companies - 1);
    change.add(StagedFile::write(m_registry.path(), m_registry.contentWith(values)));
    QJsonObject record = KeptCopiesShift::plan(index, companies, QDateTime::currentDateTime());
    const QJsonObject row = AuditTrail::plannedRow(
        CompanyRegistry::databaseFileName(recordedRemovalIn(index, companies)),
        {AuditAction::CompanyRemoved, QString::number(index), company(index).name}, Clock::system());
    for (auto it = row.begin(); it != row.end(); ++it)
        record.insert(it.key(), it.value());
    change.setRecord(record);
    change.commit([this](const QJsonObject& record) {
        KeptCopiesShift::carryOut(m_folder, record);
        AuditTrail::recordPlanned(m_folder, record, false);
    });
}

CompanyStore::Backup FolderCompanies::backUpInto(const QString& building, int count, const QString&) const
{
    Backup backup;
    for (int i = 0; i < count; ++i) {
        const QString name = CompanyRegistry::databaseFileName(i);
        if (!QFileInfo(databasePath(i)).isFile())
            continue;
        DatabaseCopy::copy(databasePath(i), joinPath(building, name));
        backup.databases << name;
    }
    return backup;
}

QString FolderCompanies::whyNoRestore() const
{
    return {};
}
