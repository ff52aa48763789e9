#include "settings/CompanySettings.h"

#include "db/AuditTrail.h"
#include "db/CompanyRights.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/DatabaseCopy.h"
#include "db/TransactionGuard.h"
#include "folder/KeptCopiesShift.h"
#include "output/KeptCopyRecord.h"
#include "output/ResendDays.h"
#include "folder/CompanyList.h"
#include "folder/ProgramFolder.h"
#include "platform/AnsiText.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/FieldLimits.h"
#include "platform/FileChange.h"
#include "platform/FolderLock.h"
#include "platform/JoinPath.h"
#include "platform/ProfileFile.h"
#include "platform/SharedTexts.h"
#include "settings/texts.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString nameKey = QStringLiteral("name");
const QString addrKey = QStringLiteral("addr");
const QString telKey = QStringLiteral("tel");
const QString memoKey = QStringLiteral("memo");

// The characters of text the code page has no form for, once each.
QString unencodableCharacters(const QString& text)
{
    QString found;
    for (const char32_t codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        if (!AnsiText::canEncode(character) && !found.contains(character))
            found += character;
    }
    return found;
}

// The dialog's label of a value, without its colon.
QString labelOf(Field field)
{
    const QString label = field == Field::CompanyName      ? SettingsTexts::nameLabel
                          : field == Field::CompanyAddress ? SettingsTexts::addrLabel
                          : field == Field::CompanyTel     ? SettingsTexts::telLabel
                                                           : SettingsTexts::memoLabel;
    return label.chopped(1);
}

} // namespace

QList<ProfileValue> CompanySettings::registryValues(int index, const CompanyDetails& details)
{
    return {CompanyRegistry::companyValue(index, nameKey, details.name),
            CompanyRegistry::companyValue(index, addrKey, details.addr),
            CompanyRegistry::companyValue(index, telKey, details.tel),
            CompanyRegistry::companyValue(index, memoKey, details.memo)};
}

CompanySettings::CompanySettings(QString programFolder)
    : m_folder(std::move(programFolder)), m_registry(m_folder)
{
}

int CompanySettings::count() const
{
    const auto stored = m_registry.count();
    return stored && *stored >= 1 ? *stored : 1;
}

void CompanySettings::repairCount()
{
    const auto stored = m_registry.count();
    if (stored && *stored >= 1)
        return;
    const FolderLock lock(m_folder);
    m_registry.setCount(count());
}

int CompanySettings::readableCount() const
{
    const auto stored = m_registry.count();
    if (!stored || *stored < 1)
        throw Failure(SettingsTexts::registryUnreadable.arg(m_registry.path()));
    return *stored;
}

CompanyDetails CompanySettings::details(int index) const
{
    return m_registry.company(index);
}

QList<CompanyDetails> CompanySettings::all() const
{
    QList<CompanyDetails> companies;
    if (m_registry.onServer()) {
        Connection office(ConnectionString::forServer(m_registry.server()));
        m_listed.clear();
        for (const ListedCompany& listed : CompanyList(office.db()).all()) {
            companies << listed.details;
            m_listed << listed.schema;
        }
        return companies;
    }
    for (int i = 0; i < count(); ++i)
        companies << details(i);
    return companies;
}

QStringList CompanySettings::changedKeys(const CompanyDetails& stored, const CompanyDetails& wanted)
{
    QStringList changed;
    const QList<std::pair<QString, bool>> keys{{nameKey, stored.name != wanted.name},
                                               {addrKey, stored.addr != wanted.addr},
                                               {telKey, stored.tel != wanted.tel},
                                               {memoKey, stored.memo != wanted.memo}};
    for (const auto& [key, differs] : keys) {
        if (differs)
            changed << key;
    }
    return changed;
}

std::optional<Refusal> CompanySettings::check(const CompanyDetails& details)
{
    const std::pair<const QString*, Field> values[] = {{&details.name, Field::CompanyName},
                                                       {&details.addr, Field::CompanyAddress},
                                                       {&details.tel, Field::CompanyTel},
                                                       {&details.memo, Field::CompanyMemo}};
    const auto refused = [](const QString& text, Field field) {
        return std::optional<Refusal>(Refusal{text, SharedTexts::errorTitle, field});
    };
    for (const auto& [value, field] : values) {
        if (const QString unencodable = unencodableCharacters(*value); !unencodable.isEmpty())
            return refused(SettingsTexts::unencodable.arg(unencodable), field);
    }
    // The registry reads a value back trimmed, without one pair of
    // surrounding quotes and cut at its buffer's length: such a value would
    // come back other than it was typed.
    for (const auto& [value, field] : values) {
        const QString label = labelOf(field);
        if (value->size() > FieldLimits::companyTextLength)
            return refused(SettingsTexts::tooLong.arg(label).arg(FieldLimits::companyTextLength).arg(value->size()),
                           field);
        const QString stored = ProfileFile::escape(*value);
        if (stored != stored.trimmed())
            return refused(SettingsTexts::outerBlanks.arg(label), field);
        if (stored.size() >= 2 && (stored.front() == u'"' || stored.front() == u'\'')
            && stored.back() == stored.front())
            return refused(SettingsTexts::quoted.arg(label), field);
    }
    return std::nullopt;
}

void CompanySettings::refuseUnstorable(const CompanyDetails& details)
{
    if (const auto refusal = check(details))
        throw Failure(refusal->text);
}

void CompanySettings::setDetails(int index, const CompanyDetails& details)
{
    refuseUnstorable(details);
    if (m_registry.onServer()) {
        setDetailsOnServer(index, details);
        return;
    }
    const FolderLock lock(m_folder);
    const QStringList changed = changedKeys(this->details(index), details);
    if (changed.isEmpty() || !QFileInfo::exists(databasePath(index))) {
        m_registry.write(registryValues(index, details));
        return;
    }
    // The settings live in the registry, so the company's own record holds
    // the change: the plan that puts the registry in place carries the row
    // and writes it last, so a kill anywhere leaves both or neither.
    FileChange change(m_folder);
    change.add(StagedFile::write(m_registry.path(), m_registry.contentWith(registryValues(index, details))));
    change.setRecord(AuditTrail::plannedRow(CompanyRegistry::databaseFileName(index),
                                            {AuditAction::SettingsChanged, QString::number(index), changed.join(u',')},
                                            Clock::system()));
    change.commit([this](const QJsonObject& record) { AuditTrail::recordPlanned(m_folder, record, false); });
}

int CompanySettings::resendDays(int index) const
{
    Connection company(m_registry.strConn(CompanyRegistry::databaseFileName(index)));
    return ResendDays::of(company.db());
}

void CompanySettings::setResendDays(int index, int days)
{
    Connection company(m_registry.strConn(CompanyRegistry::databaseFileName(index)));
    ResendDays::set(company.db(), days);
}

int CompanySettings::add(const std::optional<CompanyDetails>& details)
{
    if (details)
        refuseUnstorable(*details);
    if (m_registry.onServer())
        return addOnServer(details.value_or(CompanyDetails{}));
    const FolderLock lock(m_folder);
    // Only a registry that was read says which database files are free.
    const int index = readableCount();
    const QString templatePath = joinPath(m_folder, ProgramFolder::templateFileName());
    if (!QFileInfo(templatePath).isFile())
        throw Failure(SettingsTexts::missingTemplate.arg(templatePath));
    // A file beyond the count is normally what a removal left behind, its
    // section emptied. One whose section still holds something belongs to a
    // company the count no longer reaches (a hand-edited count): replacing
    // it would lose it.
    const CompanyDetails hidden = this->details(index);
    if (QFileInfo::exists(databasePath(index)) && hidden != CompanyDetails{})
        throw Failure(SettingsTexts::hiddenCompany.arg(CompanyRegistry::databaseFileName(index), hidden.name));

    QList<ProfileValue> values;
    if (details)
        values = registryValues(index, *details);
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
    return index;
}

void CompanySettings::remove(int index, std::optional<int> openCompany)
{
    if (m_registry.onServer()) {
        removeOnServer(index, openCompany);
        return;
    }
    const FolderLock lock(m_folder);
    const int companies = readableCount();
    checkIndex(index);
    if (companies < 2)
        throw Failure(SettingsTexts::cannotRemove);
    if (openCompany && index == *openCompany)
        throw Failure(SettingsTexts::cannotRemoveOpen);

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
        values << registryValues(k - 1, details(k));
    }
    // Emptied outright: a section left beyond the count may still hold
    // something, which must not come back as the last company.
    values << registryValues(companies - 1, {}) << CompanyRegistry::countValue(companies - 1);
    change.add(StagedFile::write(m_registry.path(), m_registry.contentWith(values)));
    QJsonObject record = KeptCopiesShift::plan(index, companies, QDateTime::currentDateTime());
    const QJsonObject row = AuditTrail::plannedRow(
        CompanyRegistry::databaseFileName(recordedRemovalIn(index, companies)),
        {AuditAction::CompanyRemoved, QString::number(index), details(index).name}, Clock::system());
    for (auto it = row.begin(); it != row.end(); ++it)
        record.insert(it.key(), it.value());
    change.setRecord(record);
    change.commit([this](const QJsonObject& record) {
        KeptCopiesShift::carryOut(m_folder, record);
        AuditTrail::recordPlanned(m_folder, record, false);
    });
}

int CompanySettings::recordedRemovalIn(int index, int companies)
{
    // The company that takes the removed one's number; the new last one
    // when the last was removed.
    return index < companies - 1 ? index : index - 1;
}

QString CompanySettings::databasePath(int index) const
{
    return joinPath(m_folder, CompanyRegistry::databaseFileName(index));
}

void CompanySettings::checkIndex(int index) const
{
    if (index < 0 || index >= count())
        throw Failure(SettingsTexts::noSuchCompany.arg(index).arg(count()));
}

void CompanySettings::refuseMoved(int index, const QString& schema) const
{
    if (index < m_listed.size() && m_listed.at(index) != schema)
        throw Failure(SettingsTexts::listChanged);
}

void CompanySettings::setDetailsOnServer(int index, const CompanyDetails& details)
{
    // In the company's own connection, so its record of the change and the
    // change itself land together.
    Connection company(m_registry.strConn(CompanyRegistry::databaseFileName(index)));
    const QString schema = ConnectionString::parse(company.strConn()).database;
    CompanyList list(company.db());
    TransactionGuard transaction(company.db());
    list.lock();
    if (list.schemaOf(index) != schema)
        throw Failure(SettingsTexts::listChanged);
    refuseMoved(index, schema);
    const QStringList changed = changedKeys(list.details(index).value_or(CompanyDetails{}), details);
    if (changed.isEmpty())
        return;
    CompanyRights::requireAdmin(company.db());
    AuditTrail(company.db()).record({AuditAction::SettingsChanged, QString::number(index), changed.join(u',')});
    list.setDetails(index, details);
    transaction.commit();
}

int CompanySettings::addOnServer(const CompanyDetails& details)
{
    Connection office(ConnectionString::forServer(m_registry.server()));
    CompanyRights::requireAdmin(office.db());
    CompanyList list(office.db());
    TransactionGuard transaction(office.db());
    list.lock();
    const int index = list.add(details);
    const QString schema = list.schemaOf(index);
    AuditTrail(office.db()).recordInCompany(schema, {AuditAction::CompanyAdded, QString::number(index), details.name});
    transaction.commit();
    if (index == m_listed.size())
        m_listed << schema;
    return index;
}

void CompanySettings::removeOnServer(int index, std::optional<int> openCompany)
{
    Connection office(ConnectionString::forServer(m_registry.server()));
    CompanyRights::requireAdmin(office.db());
    CompanyList list(office.db());
    TransactionGuard transaction(office.db());
    list.lock();
    const int companies = list.count();
    if (index < 0 || index >= companies)
        throw Failure(SettingsTexts::noSuchCompany.arg(index).arg(companies));
    refuseMoved(index, list.schemaOf(index));
    if (companies < 2)
        throw Failure(SettingsTexts::cannotRemove);
    if (openCompany && index == *openCompany)
        throw Failure(SettingsTexts::cannotRemoveOpen);
    // Recorded before the numbers shift: the company that will hold it
    // still has its number of now.
    const int recordedIn = recordedRemovalIn(index, companies);
    AuditTrail(office.db())
        .recordInCompany(list.schemaOf(recordedIn < index ? recordedIn : recordedIn + 1),
                         {AuditAction::CompanyRemoved, QString::number(index),
                          list.details(index).value_or(CompanyDetails{}).name});
    list.remove(index);
    transaction.commit();
    if (index < m_listed.size())
        m_listed.removeAt(index);
}
