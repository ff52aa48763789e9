#include "settings/CompanySettings.h"

#include "platform/AnsiText.h"
#include "platform/Failure.h"
#include "platform/JoinPath.h"
#include "settings/texts.h"
#include "shell/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <filesystem>
#include <system_error>

namespace {

const QString nameKey = QStringLiteral("name");
const QString addrKey = QStringLiteral("addr");
const QString telKey = QStringLiteral("tel");
const QString memoKey = QStringLiteral("memo");

std::filesystem::path nativePath(const QString& path)
{
    const QByteArray utf8 = path.toUtf8();
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()),
                                               static_cast<size_t>(utf8.size())));
}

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

// Database copies made under a temporary name beside their targets and put
// in place together, so a copy that fails leaves every target as it was.
class StagedCopies {
public:
    ~StagedCopies()
    {
        for (const auto& [staged, target] : m_copies)
            QFile::remove(staged);
    }

    void add(const QString& source, const QString& target)
    {
        const QString staged = target + QStringLiteral(".new");
        m_copies.append({staged, target});
        ProgramFolder::copyWhole(source, staged);
    }

    void putInPlace()
    {
        for (const auto& [staged, target] : m_copies) {
            std::error_code error;
            std::filesystem::rename(nativePath(staged), nativePath(target), error);
            if (error)
                throw Failure(SettingsTexts::databaseNotReplaced.arg(
                    target, QString::fromStdString(error.message())));
        }
    }

private:
    QList<std::pair<QString, QString>> m_copies;  // staged, target
};

} // namespace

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
    if (!m_registry.setCount(count()))
        throw Failure(SettingsTexts::registryNotWritten.arg(m_registry.path()));
}

CompanyDetails CompanySettings::details(int index) const
{
    return {m_registry.companyValue(index, nameKey), m_registry.companyValue(index, addrKey),
            m_registry.companyValue(index, telKey), m_registry.companyValue(index, memoKey)};
}

QList<CompanyDetails> CompanySettings::all() const
{
    QList<CompanyDetails> companies;
    for (int i = 0; i < count(); ++i)
        companies << details(i);
    return companies;
}

void CompanySettings::checkStorable(const CompanyDetails& details)
{
    const QString unencodable = unencodableCharacters(details.name + details.addr + details.tel + details.memo);
    if (!unencodable.isEmpty())
        throw Failure(SettingsTexts::unencodable.arg(unencodable));
}

void CompanySettings::setDetails(int index, const CompanyDetails& details)
{
    checkStorable(details);
    writeDetails(index, details);
}

void CompanySettings::writeDetails(int index, const CompanyDetails& details)
{
    const bool written = m_registry.setCompanyValue(index, nameKey, details.name)
                         && m_registry.setCompanyValue(index, addrKey, details.addr)
                         && m_registry.setCompanyValue(index, telKey, details.tel)
                         && m_registry.setCompanyValue(index, memoKey, details.memo);
    if (!written)
        throw Failure(SettingsTexts::registryNotWritten.arg(m_registry.path()));
}

int CompanySettings::add(const std::optional<CompanyDetails>& details)
{
    if (details)
        checkStorable(*details);
    const int index = count();
    const QString templatePath = joinPath(m_folder, ProgramFolder::templateFileName());
    if (!QFileInfo(templatePath).isFile())
        throw Failure(SettingsTexts::missingTemplate.arg(templatePath));
    // A file beyond the count is normally what a removal left behind. One whose
    // section still names a company belongs to a company the count no longer
    // reaches (a broken or hand-edited count): replacing it would lose it.
    const QString hiddenName = m_registry.companyValue(index, QStringLiteral("name"));
    if (QFileInfo::exists(databasePath(index)) && !hiddenName.isEmpty())
        throw Failure(SettingsTexts::hiddenCompany.arg(CompanyRegistry::databaseFileName(index), hiddenName));
    ProgramFolder::copyWhole(templatePath, databasePath(index));
    if (details)
        writeDetails(index, *details);
    if (!m_registry.setCount(index + 1))
        throw Failure(SettingsTexts::registryNotWritten.arg(m_registry.path()));
    return index;
}

void CompanySettings::remove(int index, std::optional<int> openCompany)
{
    checkIndex(index);
    const int companies = count();
    if (companies < 2)
        throw Failure(SettingsTexts::cannotRemove);
    if (openCompany && index <= *openCompany)
        throw Failure(SettingsTexts::cannotRemoveOpen);

    StagedCopies copies;
    for (int k = index + 1; k < companies; ++k)
        copies.add(databasePath(k), databasePath(k - 1));
    for (int k = index + 1; k < companies; ++k)
        writeDetails(k - 1, details(k));
    // Emptied outright: a section left beyond the count may still hold
    // something, which must not come back as the last company.
    writeDetails(companies - 1, {});
    copies.putInPlace();
    if (!m_registry.setCount(companies - 1))
        throw Failure(SettingsTexts::registryNotWritten.arg(m_registry.path()));
}

std::optional<int> CompanySettings::companyOfDatabase(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^ravarivo(\\d+)\\.mdb$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(fileName.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int index = match.captured(1).toInt(&ok);
    return ok ? std::optional<int>(index) : std::nullopt;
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
