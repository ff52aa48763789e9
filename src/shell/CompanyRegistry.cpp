/*
 * Keeps the list of companies in one ini file in the program folder. Section var holds the count
 * (comps) and the server, and sections cmp0, cmp1 and so on hold the values of one company each.
 * The same index also names the company's database, so cmp0 belongs to ravarivo0.mdb. The static
 * functions that return a ProfileValue write nothing; they build entries to be handed to write
 * together in one call.
 */
#include "shell/CompanyRegistry.h"

#include "db/ConnectionString.h"
#include <QFileInfo>

#include "platform/JoinPath.h"

#include <QtMath>

CompanyRegistry::CompanyRegistry(const QString& programFolder)
    : m_file(joinPath(programFolder, fileName()))
{
}

QString CompanyRegistry::fileName()
{
    return QStringLiteral("ravarivo.ini");
}

QString CompanyRegistry::sectionOf(int index)
{
    return QStringLiteral("cmp") + QString::number(index);
}

QString CompanyRegistry::databaseFileName(int index)
{
    return QStringLiteral("ravarivo") + QString::number(index) + QStringLiteral(".mdb");
}

QString CompanyRegistry::read(const QString& section, const QString& key) const
{
    return m_file.read(section, key);
}

void CompanyRegistry::write(const QString& section, const QString& key, const QString& value)
{
    m_file.write(section, key, value);
}

void CompanyRegistry::write(const QList<ProfileValue>& values)
{
    m_file.write(values);
}

QString CompanyRegistry::companyValue(int index, const QString& key) const
{
    return read(sectionOf(index), key);
}

void CompanyRegistry::setCompanyValue(int index, const QString& key, const QString& value)
{
    write(sectionOf(index), key, value);
}

ProfileValue CompanyRegistry::companyValue(int index, const QString& key, const QString& value)
{
    return {sectionOf(index), key, value};
}

// Gives nothing for text that is no number or does not fit 16 bits. Rounding comes before the
// range test: "2.5" gives 2, "3.5" gives 4, and "32767.5" rounds to 32768 and is refused.
std::optional<qint16> CompanyRegistry::toInt16(const QString& text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !qIsFinite(number))
        return std::nullopt;
    // Whole numbers as written; a fraction rounds half to even like the
    // platform's integer conversion.
    const double rounded = std::nearbyint(number);
    // Tested before the cast, because converting a double that is out of range to an integer is
    // undefined.
    if (rounded < -32768.0 || rounded > 32767.0)
        return std::nullopt;
    return static_cast<qint16>(rounded);
}

// Empty when comps is missing or unusable; the caller chooses the fallback, as ProgramFolder::init
// does with 1.
std::optional<qint16> CompanyRegistry::count() const
{
    return toInt16(read(QStringLiteral("var"), QStringLiteral("comps")));
}

void CompanyRegistry::setCount(int count)
{
    write({countValue(count)});
}

ProfileValue CompanyRegistry::countValue(int count)
{
    return {QStringLiteral("var"), QStringLiteral("comps"), QString::number(count)};
}

QString CompanyRegistry::server() const
{
    return read(QStringLiteral("var"), QStringLiteral("server")).trimmed();
}

QString CompanyRegistry::strConn(const QString& dbName) const
{
    return ConnectionString::forCompany(QFileInfo(path()).absolutePath(), dbName, server());
}
