#include "db/CompanyCopy.h"

#include "db/ConnectionString.h"
#include "db/DatabaseCopy.h"
#include "db/Engine.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "db/copyTexts.h"
#include "platform/Failure.h"

#include <QFileInfo>
#include <QSqlRecord>
#include <optional>

namespace {

CopiedTable figuresOf(const QSqlDatabase& db, const Schema::CompanyTable& table)
{
    QString statement = QStringLiteral("SELECT count(*)");
    for (const QString& column : table.sums)
        statement += QStringLiteral(", CAST(coalesce(sum(%1), 0) AS BIGINT)").arg(column);
    QSqlQuery query = Sql::exec(db, statement + QStringLiteral(" FROM ") + table.name);
    const bool read = query.next();
    CopiedTable figures{table.name, read ? query.value(0).toLongLong() : 0};
    for (int i = 0; i < table.sums.size(); ++i)
        figures.totals << ColumnTotal{table.sums.at(i), read ? query.value(i + 1).toLongLong() : 0};
    return figures;
}

CopiedTable emptyTable(const Schema::CompanyTable& table)
{
    CopiedTable empty{table.name};
    for (const QString& column : table.sums)
        empty.totals << ColumnTotal{column};
    return empty;
}

QString describe(const CopiedTable& figures)
{
    QStringList parts{CopyTexts::rows.arg(figures.rows)};
    for (const ColumnTotal& total : figures.totals)
        parts << CopyTexts::total.arg(total.column).arg(total.total);
    return parts.join(QStringLiteral("、"));
}

// Rows per statement: one round trip and one firing of the target's
// statement triggers for each batch, not for each row.
constexpr int rowsPerStatement = 200;

QString insertStatement(const QString& table, const QStringList& columns, int rows)
{
    const QString marks = u'(' + QStringList(columns.size(), QStringLiteral("?")).join(u',') + u')';
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(table, columns.join(u','), QStringList(rows, marks).join(u','));
}

// The rows go in the source's own order, with the source's column names:
// an older source may lack a column the target has, never the other way.
void copyRows(const QSqlDatabase& source, const QSqlDatabase& target, const QString& table)
{
    QSqlQuery rows = Sql::exec(source, QStringLiteral("SELECT * FROM ") + table);
    const QSqlRecord record = rows.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    std::optional<Sql::Statement> batch;
    QVariantList values;
    while (rows.next()) {
        for (int i = 0; i < record.count(); ++i)
            values << rows.value(i);
        if (values.size() < rowsPerStatement * columns.size())
            continue;
        if (!batch)
            batch.emplace(target, insertStatement(table, columns, rowsPerStatement));
        batch->exec(values);
        values.clear();
    }
    if (!values.isEmpty())
        Sql::exec(target, insertStatement(table, columns, values.size() / columns.size()), values);
}

} // namespace

CompanySource::CompanySource(const QString& strConn) : m_connection(strConn), m_reading(m_connection.db())
{
    Engine::readOneMoment(m_connection.db());
}

QList<CopiedTable> CompanyCopy::copy(const QSqlDatabase& source, const QSqlDatabase& target)
{
    // A copy keeps the users its record names (a server writes the login
    // of each row it is given otherwise); for this transaction only.
    if (Engine::isServer(target))
        Sql::exec(target, QStringLiteral("SELECT set_config('ravarivo.copying_folder', 'on', true)"));
    QList<std::pair<Schema::CompanyTable, CopiedTable>> expected;
    for (const Schema::CompanyTable& table : Schema::companyTables()) {
        const bool inSource = Engine::hasTable(source, table.name);
        if (!Engine::hasTable(target, table.name)) {
            // What the target builds for itself may be missing there; rows
            // of anything else may not be dropped on the way.
            const qint64 rows = inSource ? figuresOf(source, table).rows : 0;
            if (rows > 0 && !table.derived)
                throw Failure(CopyTexts::tableMissing.arg(table.name).arg(rows));
            continue;
        }
        if (!inSource) {
            // An older file without a later table: the target's stays empty,
            // and one built by triggers is built from the copied rows.
            if (!table.derived)
                expected.append({table, emptyTable(table)});
            continue;
        }
        expected.append({table, figuresOf(source, table)});
        if (table.derived)
            continue;
        try {
            copyRows(source, target, table.name);
        } catch (const Failure& failure) {
            rethrowAs(failure, CopyTexts::rowsRefused.arg(table.name, failure.message()));
        }
    }
    // Read back only once every row is in: the triggers have then built
    // what they keep.
    QList<CopiedTable> copied;
    for (const auto& [table, wanted] : expected) {
        const CopiedTable found = figuresOf(target, table);
        if (found != wanted)
            throw Failure(CopyTexts::figuresDiffer.arg(table.name, describe(wanted), describe(found)));
        copied << wanted;
    }
    return copied;
}

QList<CopiedTable> CompanyCopy::toServer(const QSqlDatabase& source, QSqlDatabase& target, const QString& schema)
{
    Schema::addServerCompany(target, schema);
    return copy(source, target);
}

CompanyCopy::StagedCompany CompanyCopy::toFile(const QSqlDatabase& source, const QString& templatePath,
                                               const QString& target)
{
    QList<CopiedTable> tables;
    StagedFile file = DatabaseCopy::stage(templatePath, target, [&](const QString& path) {
        const QFileInfo info(path);
        Connection copy(ConnectionString::build(info.absolutePath(), info.fileName()));
        TransactionGuard writing(copy.db());
        tables = CompanyCopy::copy(source, copy.db());
        writing.commit();
    });
    return {std::move(file), tables};
}
