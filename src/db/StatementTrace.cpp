#include "db/StatementTrace.h"

#include <QByteArray>
#include <QMutex>
#include <cstdio>
#include <sqlite3.h>

namespace {
std::FILE* traceFile()
{
    static std::FILE* const file = [] {
        const QByteArray path = qgetenv("RAVARIVO_SQL_TRACE");
        return path.isEmpty() ? nullptr : std::fopen(path.constData(), "a");
    }();
    return file;
}

int traced(unsigned, void*, void* statement, void* text)
{
    // A trigger's run is reported as a comment on its statement, which is
    // written already and replays its triggers itself.
    if (qstrncmp(static_cast<const char*>(text), "--", 2) == 0)
        return 0;
    static QMutex writing;
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    if (sql == nullptr)
        return 0;
    {
        const QMutexLocker locked(&writing);
        std::fprintf(traceFile(), "%s;\n", sql);
        std::fflush(traceFile());
    }
    sqlite3_free(sql);
    return 0;
}
}

void StatementTrace::install(sqlite3* connection)
{
    if (traceFile() != nullptr)
        sqlite3_trace_v2(connection, SQLITE_TRACE_STMT, traced, nullptr);
}
