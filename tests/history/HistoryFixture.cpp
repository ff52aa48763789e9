/*
 * Builds the closed-file entries that the history tests insert into a test folder, and counts what
 * hfile holds afterwards, so that a test can check a change against the seven rows it began with.
 */
#include "HistoryFixture.h"

#include "db/Connection.h"
#include "db/Sql.h"

QList<HistoryRow> sampleHistory()
{
    return {
        {"2009-10-01", "0910010001", "00001", "E003", "王五", "0000000019", 300, "十月", "十月薪資"},
        {"2009-10-01", "0910010001", "00002", "E001", "張三", "0000000027", 100, "十月", "十月薪資"},
        {"2009-10-05", "0910050001", "00001", "E002", "李四", "0000000035", 2000000000, "", "獎金"},
        {"2009-10-05", "0910050002", "00001", "E001", "張三", "0000000027", 2000000000, "", "獎金"},
        {"2009-10-20", "0910200001", "00001", "E001", "張三", "0000000027", 10, "", "甲"},
        {"2009-10-20", "0910200001", "00002", "E002", "李四", "0000000035", 20, "", "乙"},
        {"2009-11-02", "0911020001", "00001", "E003", "王五", "0000000019", 50, "it’s", "十一月"},
    };
}

int historyRowCount(const TestProgramFolder& folder, const QString& where)
{
    Connection connection(folder.strConn());
    // The condition is joined on as raw SQL, so callers quote their own literals.
    return Sql::scalar(connection.db(), QStringLiteral("select count(*) from hfile where ") + where).toInt();
}
