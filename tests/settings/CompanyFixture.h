#pragma once

#include "folder/CompanyRegistry.h"
#include "folder/ProgramFolder.h"
#include "platform/AnsiText.h"
#include "settings/CompanySettings.h"
#include "TestProgramFolder.h"

#include <QDir>
#include <QMap>
#include <QTest>

inline char* toString(const CompanyDetails& details)
{
    return QTest::toString(QStringList{details.name, details.addr, details.tel, details.memo}.join(u'|'));
}

// Companies with every detail filled (line breaks, a backslash, and 許 whose
// second Big5 byte is a backslash) and databases that differ from each other
// and from the template.
inline QList<CompanyDetails> sampleCompanies(int count = 3)
{
    const QList<CompanyDetails> all{
        {QStringLiteral("甲公司"), QStringLiteral("台北市信義路一段1號\n3樓"), QStringLiteral("02-1111"),
         QStringLiteral("月底發薪\n主管核章")},
        {QStringLiteral("許氏乙公司"), QStringLiteral("新竹市"), QStringLiteral("03-2222"), QStringLiteral("C:\\備份")},
        {QStringLiteral("丙公司"), QStringLiteral("台中市"), QStringLiteral("04-3333"), QStringLiteral("第三家")},
    };
    return all.mid(0, count);
}

class CompanyFixture {
public:
    explicit CompanyFixture(int count = 3) : companies(sampleCompanies(count)), folder(names(companies))
    {
        CompanyRegistry registry(folder.path());
        for (int i = 0; i < companies.size(); ++i) {
            registry.setCompanyValue(i, QStringLiteral("addr"), companies.at(i).addr);
            registry.setCompanyValue(i, QStringLiteral("tel"), companies.at(i).tel);
            registry.setCompanyValue(i, QStringLiteral("memo"), companies.at(i).memo);
            folder.addEmployee(QStringLiteral("E%1").arg(i), companies.at(i).name, QStringLiteral("0000000000"), i);
        }
    }

    // What the folder stores, to compare before and after. In a folder every
    // file but the run log with its bytes; on a server the registry file and each listed
    // company's details and rows (a schema has no bytes of its own to compare).
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> stored;
        if (folder.onServer()) {
            stored.insert(CompanyRegistry::fileName(), folder.readBytes(CompanyRegistry::fileName()));
            const CompanyRegistry registry(folder.path());
            for (int i = 0; i < registry.count().value_or(0); ++i) {
                const CompanyDetails details = registry.company(i);
                stored.insert(CompanyRegistry::databaseFileName(i),
                              QStringList{details.name, details.addr, details.tel, details.memo,
                                          folder.databaseContent(CompanyRegistry::databaseFileName(i))}
                                  .join(u'\n')
                                  .toUtf8());
            }
            return stored;
        }
        // The run log is no store: it names the refusal.
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            if (!name.endsWith(u".log"))
                stored.insert(name, folder.readBytes(name));
        return stored;
    }

    // The rows of every company database of the folder (on a server, of
    // every listed company).
    QMap<QString, QString> contents() const
    {
        QStringList names;
        if (folder.onServer()) {
            for (int i = 0; i < CompanyRegistry(folder.path()).count().value_or(0); ++i)
                names << CompanyRegistry::databaseFileName(i);
        } else {
            names = QDir(folder.path()).entryList({QStringLiteral("ravarivo*.mdb")}, QDir::Files);
        }
        QMap<QString, QString> rows;
        for (const QString& name : names)
            rows.insert(name, folder.databaseContent(name));
        return rows;
    }

    // The rows an added company starts with: the template's in a folder; a
    // fresh schema's (none) on a server.
    QString newCompanyContent() const
    {
        return folder.onServer() ? QString() : folder.databaseContent(ProgramFolder::templateFileName());
    }

    // A company's rows without the record of the list's own changes (a
    // company added or removed), which a test names on its own.
    static QString withoutListChanges(const QString& content)
    {
        QStringList kept;
        for (const QString& line : content.split(u'\n'))
            if (!isListChange(line))
                kept << line;
        return kept.join(u'\n');
    }
    QMap<QString, QString> contentsWithoutListChanges() const
    {
        QMap<QString, QString> rows = contents();
        for (QString& content : rows)
            content = withoutListChanges(content);
        return rows;
    }
    // The list's changes a company's record holds: action, key and detail.
    QStringList listChanges(int index) const
    {
        QStringList found;
        for (const QString& line : folder.databaseContent(CompanyRegistry::databaseFileName(index)).split(u'\n'))
            if (isListChange(line))
                found << line.section(u'\t', 4, 6);
        return found;
    }

    QString registryText() const
    {
        return AnsiText::decode(folder.readBytes(CompanyRegistry::fileName()));
    }

    // The lines of one section as written, without the header.
    QStringList sectionLines(int index) const
    {
        const QStringList lines = registryText().split(QStringLiteral("\r\n"));
        const int header = lines.indexOf(u'[' + CompanyRegistry::sectionOf(index) + u']');
        QStringList section;
        for (int i = header + 1; header >= 0 && i < lines.size() && !lines.at(i).startsWith(u'['); ++i)
            if (!lines.at(i).isEmpty())
                section << lines.at(i);
        return section;
    }

    // The count as stored: the registry's line in a folder, the list's rows on a server.
    QString storedCount() const
    {
        const CompanyRegistry registry(folder.path());
        if (folder.onServer())
            return QString::number(registry.count().value_or(0));
        return registry.read(QStringLiteral("var"), QStringLiteral("comps"));
    }

    QList<CompanyDetails> companies;
    TestProgramFolder folder;

private:
    static bool isListChange(const QString& line)
    {
        return line.startsWith(QStringLiteral("audit\t"))
            && (line.section(u'\t', 4, 4) == u"company-added" || line.section(u'\t', 4, 4) == u"company-removed");
    }
    static QStringList names(const QList<CompanyDetails>& companies)
    {
        QStringList result;
        for (const CompanyDetails& company : companies)
            result << company.name;
        return result;
    }
};

inline const QStringList emptySection{QStringLiteral("name="), QStringLiteral("addr="), QStringLiteral("tel="),
                                      QStringLiteral("memo=")};
