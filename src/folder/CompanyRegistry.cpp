/*
 * Reads and writes a program folder's ini file and passes questions about companies on to the
 * store that keeps them. read() and write() go straight to the file, while the calls on companies,
 * their count and their connection strings pass through store(). The static helpers only build
 * names and ProfileValue entries or parse text, so a caller can gather several entries and hand
 * them to one write().
 */
#include "folder/CompanyRegistry.h"

#include "folder/CompanyStore.h"
#include "platform/JoinPath.h"

#include <QRegularExpression>
#include <QtMath>

CompanyRegistry::CompanyRegistry(const QString& programFolder)
    : m_file(joinPath(programFolder, fileName())), m_folder(programFolder)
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

CompanyStore& CompanyRegistry::store() const
{
    // Kept in a mutable member so that const calls can choose it too. Once chosen it stays: a
    // later change of [var] server does not move this object to another store. If choosing throws,
    // nothing is kept and the next call tries again.
    if (!m_store)
        m_store = CompanyStore::of(*this);
    return *m_store;
}

QString CompanyRegistry::companyValue(int index, const QString& key) const
{
    // Held in a local because valueOf() returns a pointer into it. An unknown key gives an empty
    // string, just as an empty value does.
    const CompanyDetails details = company(index);
    const QString* value = details.valueOf(key);
    return value ? *value : QString();
}

CompanyDetails CompanyRegistry::company(int index) const
{
    return store().company(index);
}

void CompanyRegistry::setCompanyValue(int index, const QString& key, const QString& value)
{
    store().setCompanyValue(index, key, value);
}

ProfileValue CompanyRegistry::companyValue(int index, const QString& key, const QString& value)
{
    return {sectionOf(index), key, value};
}

QList<ProfileValue> CompanyRegistry::companyValues(int index, const CompanyDetails& details)
{
    QList<ProfileValue> values;
    // Dereferenced without a test because valueOf() knows each name in keys(); a key added there
    // needs its case in valueOf() too.
    for (const QString& key : CompanyDetails::keys())
        values << companyValue(index, key, *details.valueOf(key));
    return values;
}

std::optional<qint16> CompanyRegistry::toInt16(const QString& text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !qIsFinite(number))
        return std::nullopt;
    // Whole numbers as written; a fraction rounds half to even like the
    // platform's integer conversion.
    const double rounded = std::nearbyint(number);
    // Tested after rounding and before the cast, which would be undefined outside the range:
    // 32767.4 becomes 32767 and passes, 32767.5 becomes 32768 and gives nothing. Ties go to the
    // even neighbour, so 2.5 gives 2 and 3.5 gives 4.
    if (rounded < -32768.0 || rounded > 32767.0)
        return std::nullopt;
    return static_cast<qint16>(rounded);
}

std::optional<qint16> CompanyRegistry::count() const
{
    return store().count();
}

void CompanyRegistry::setCount(int count)
{
    store().setCount(count);
}

ProfileValue CompanyRegistry::countValue(int count)
{
    return {QStringLiteral("var"), QStringLiteral("comps"), QString::number(count)};
}

QString CompanyRegistry::server() const
{
    // Trimmed, so a value of blanks counts as no server.
    return read(QStringLiteral("var"), QStringLiteral("server")).trimmed();
}

QString CompanyRegistry::strConn(const QString& dbName) const
{
    return store().strConn(dbName);
}

std::optional<int> CompanyRegistry::companyOf(const QString& databaseName, const QString& strConn) const
{
    return store().companyOf(databaseName, strConn);
}

std::optional<int> CompanyRegistry::companyOfDatabase(const QString& fileName)
{
    // Anchored at both ends, so a longer name that merely contains this one does not match;
    // "RAVARIVO3.MDB" gives 3.
    static const QRegularExpression pattern(QStringLiteral("^ravarivo(\\d+)\\.mdb$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(fileName.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int index = match.captured(1).toInt(&ok);
    // The pattern allows any number of digits; a number too large for an int fails the conversion
    // and gives nothing.
    return ok ? std::optional<int>(index) : std::nullopt;
}
