/*
 * Builds the two lists of transfer files to choose from, one from mfile and one from hfile. Both
 * methods group entry rows down to one row per file and description, then turn each row into a
 * ListedFile. Neither checks for an empty result, which simply gives an empty list.
 */
#include "output/DiskFileListStore.h"

#include "db/Sql.h"
#include "rules/HistoryDate.h"

#include <QSqlQuery>

QList<ListedFile> DiskFileListStore::currentFiles() const
{
    // In number order on both engines: a server's grouping keeps none.
    QSqlQuery query = Sql::exec(m_db, QStringLiteral("select mf_fileno,mf_description from mfile "
                                                     "group by mf_fileno,mf_description "
                                                     "order by mf_fileno,coalesce(mf_description,'')"));
    QList<ListedFile> files;
    // The select gives number then description, while ListedFile takes the text first, hence value
    // 1 before value 0.
    while (query.next())
        files << ListedFile{query.value(1).toString(), query.value(0).toString()};
    return files;
}

QList<ListedFile> DiskFileListStore::historyFiles(const QDate& from, const QDate& to) const
{
    // The coalesce sorts a missing description as an empty one, since engines differ on where
    // nulls go.
    QSqlQuery query = Sql::exec(m_db,
                                QStringLiteral("select hf_date,hf_fileno,hf_description from hfile "
                                               "where hf_date>=? and hf_date<=? "
                                               "group by hf_date,hf_fileno,hf_description "
                                               "order by hf_date,hf_fileno desc,coalesce(hf_description,'')"),
                                {HistoryDate::isoText(from), HistoryDate::isoText(to)});
    QList<ListedFile> files;
    while (query.next()) {
        const QDate date = HistoryDate::fromIso(query.value(0).toString());
        files << ListedFile{HistoryDate::shortText(date) + u'-' + query.value(2).toString(),
                            query.value(1).toString()};
    }
    return files;
}
