/*
 * Applies the rules for a program folder's companies on top of CompanyRegistry and the store it
 * hands out. Text is checked before it is written, and setDetails(), add() and remove() pass
 * through store(), which calls back into this class to have a change refused. all() also records
 * each company's schema in m_listed, and refuseMoved() compares that record with what the store
 * reports at the time of a change. A caller that wants protection against a shifted list therefore
 * calls all() first.
 */
#include "settings/CompanySettings.h"

#include "db/Connection.h"
#include "output/ResendDays.h"
#include "platform/AnsiText.h"
#include "platform/Failure.h"
#include "platform/FieldLimits.h"
#include "platform/FolderLock.h"
#include "platform/ProfileFile.h"
#include "platform/SharedTexts.h"
#include "folder/CompanyStore.h"
#include "settings/texts.h"

#include <QRegularExpression>

namespace {

// The characters of text the code page has no form for, once each.
QString unencodableCharacters(const QString& text)
{
    // Going through UCS-4 keeps a surrogate pair together, so a character outside the BMP is
    // tested and reported whole, not as two halves.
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
    // Cuts exactly one character, whatever it is: a label text without a closing colon would lose
    // its last letter here.
    return label.chopped(1);
}

} // namespace

QList<ProfileValue> CompanySettings::registryValues(int index, const CompanyDetails& details)
{
    return CompanyRegistry::companyValues(index, details);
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
    // count() asks the registry again under the lock, so a usable number it returns by then is
    // written back instead of being replaced by 1.
    const FolderLock lock(m_folder);
    m_registry.setCount(count());
}

CompanyDetails CompanySettings::details(int index) const
{
    return m_registry.company(index);
}

QList<CompanyDetails> CompanySettings::all() const
{
    QList<CompanyDetails> companies;
    // m_listed is rebuilt in step with the result, the same position in both being the same
    // company. Without the clear, a second call would append to the old names and refuseMoved()
    // would compare with outdated ones.
    m_listed.clear();
    for (const ListedCompany& listed : m_registry.store().all()) {
        companies << listed.details;
        m_listed << listed.schema;
    }
    return companies;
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
    // The code page test runs over all four values before the other tests start, so an unencodable
    // memo is reported ahead of a name that is too long.
    for (const auto& [value, field] : values) {
        if (const QString unencodable = unencodableCharacters(*value); !unencodable.isEmpty())
            return refused(SettingsTexts::unencodable.arg(unencodable), field);
    }
    // The registry reads a value back trimmed, without one pair of
    // surrounding quotes and cut at its buffer's length: such a value would
    // come back other than it was typed.
    for (const auto& [value, field] : values) {
        const QString label = labelOf(field);
        // The length is tested on the typed text in UTF-16 units, while the blank and quote tests
        // below look at the escaped form.
        if (value->size() > FieldLimits::companyTextLength)
            return refused(SettingsTexts::tooLong.arg(label).arg(FieldLimits::companyTextLength).arg(value->size()),
                           field);
        const QString stored = ProfileFile::escape(*value);
        if (stored != stored.trimmed())
            return refused(SettingsTexts::outerBlanks.arg(label), field);
        // Only a matching pair is refused: "abc" in double quotes at both ends fails, while a
        // double quote in front with a single one at the end passes, as does a lone quote, which
        // is shorter than two characters.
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
    // The store hands the company's present schema to the callback, and refuseMoved() refuses by
    // throwing out of it. Text is checked first, so unstorable input is reported before the store
    // is asked.
    m_registry.store().setDetails(index, details, [&](const QString& schema) { refuseMoved(index, schema); });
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
    const auto [index, schema] = m_registry.store().add(details);
    // Recorded only when the new company directly follows the listed ones. After a listing of 3,
    // index 3 is appended; index 5 means others were added meanwhile, and appending it at place 3
    // would tie the wrong schema to that number.
    if (index == m_listed.size())
        m_listed << schema;
    return index;
}

void CompanySettings::remove(int index, std::optional<int> openCompany)
{
    // The checks use the count and schema the store passes in, not an earlier count(). Their order
    // decides which message is shown: range, moved company, last company, open company.
    m_registry.store().remove(index, [&](int companies, const QString& schema) {
        if (index < 0 || index >= companies)
            throw Failure(SettingsTexts::noSuchCompany.arg(index).arg(companies));
        refuseMoved(index, schema);
        if (companies < 2)
            throw Failure(SettingsTexts::cannotRemove);
        if (openCompany && index == *openCompany)
            throw Failure(SettingsTexts::cannotRemoveOpen);
    });
    // Follows the shift in the store: with A, B, C listed, removing 1 leaves A, C, so index 1 now
    // expects C. Otherwise the next change to it would be refused as moved.
    if (index < m_listed.size())
        m_listed.removeAt(index);
}

void CompanySettings::checkIndex(int index) const
{
    if (index < 0 || index >= count())
        throw Failure(SettingsTexts::noSuchCompany.arg(index).arg(count()));
}

// An index beyond m_listed has no recorded schema to compare, so only an empty name refuses it;
// this is so for each index while all() has not been called.
void CompanySettings::refuseMoved(int index, const QString& schema) const
{
    // An empty name: the store found the number given to another company.
    if (schema.isEmpty() || (index < m_listed.size() && m_listed.at(index) != schema))
        throw Failure(SettingsTexts::listChanged);
}
