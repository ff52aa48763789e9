#include "TestProgramFolder.h"

#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/DatabaseCopy.h"
#include "db/Sql.h"
#include "platform/JoinPath.h"
#include "shell/CompanyRegistry.h"
#include "shell/ProgramFolder.h"

#include <QFile>
#include <QSqlRecord>
#include <QVariantList>

TestProgramFolder::TestProgramFolder(const QStringList& companyNames)
{
    ProgramFolder::init(path(), companyNames.value(0));
    CompanyRegistry registry(path());
    registry.setCount(companyNames.size());
    for (int i = 0; i < companyNames.size(); ++i) {
        registry.setCompanyValue(i, QStringLiteral("name"), companyNames.at(i));
        if (i > 0)
            DatabaseCopy::copy(file(ProgramFolder::templateFileName()), databasePath(i));
    }
}

QString TestProgramFolder::databaseContent(const QString& name) const
{
    Connection connection(ConnectionString::build(path(), name));
    QStringList tables = connection.db().tables();
    tables.sort();
    QStringList lines;
    for (const QString& table : tables) {
        QSqlQuery rows = Sql::exec(connection.db(), QStringLiteral("SELECT * FROM ") + table);
        QStringList tableRows;
        while (rows.next()) {
            QStringList values;
            for (int i = 0; i < rows.record().count(); ++i)
                values << rows.value(i).toString();
            tableRows << table + u'\t' + values.join(u'\t');
        }
        tableRows.sort();
        lines << tableRows;
    }
    return lines.join(u'\n');
}

QString TestProgramFolder::file(const QString& name) const
{
    return joinPath(path(), name);
}

QString TestProgramFolder::databasePath(int company) const
{
    return file(CompanyRegistry::databaseFileName(company));
}

QString TestProgramFolder::strConn(int company) const
{
    return ConnectionString::build(path(), CompanyRegistry::databaseFileName(company));
}

void TestProgramFolder::exec(const QString& statement, const QVariantList& values, int company) const
{
    Connection connection(strConn(company));
    Sql::exec(connection.db(), statement, values);
}

void TestProgramFolder::addEmployee(const QString& id, const QString& name, const QString& acno,
                                    int company) const
{
    exec(QStringLiteral("INSERT INTO employee (em_id, em_name, em_acno) VALUES (?, ?, ?)"),
         {id, name, acno}, company);
}

QByteArray TestProgramFolder::readBytes(const QString& name) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void TestProgramFolder::addEntry(const QString& fileno, const QString& seqno, const QString& id,
                                 const QVariant& amount, const QVariant& memo, const QString& description,
                                 int company) const
{
    exec(QStringLiteral("INSERT INTO mfile (mf_fileno, mf_seqno, mf_id, mf_amt, mf_memo, mf_description) "
                        "VALUES (?, ?, ?, ?, ?, ?)"),
         {fileno, seqno, id, amount, memo, description}, company);
}

void TestProgramFolder::addHistory(const QList<HistoryRow>& rows, int company) const
{
    for (const HistoryRow& r : rows)
        exec(QStringLiteral("INSERT INTO hfile (hf_date, hf_fileno, hf_seqno, hf_id, hf_name, hf_acno, hf_amt, "
                            "hf_memo, hf_description) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {r.date, r.fileno, r.seqno, r.id, r.name, r.acno, r.amt, r.memo, r.description}, company);
}
