#include "db/FileStateWrites.h"

#include "db/Engine.h"
#include "db/Sql.h"

void FileStateWrites::markWritten(const QSqlDatabase& db, const QString& source, const QStringList& filenos,
                                  const QString& day)
{
    if (Engine::isServer(db)) {
        Sql::exec(db, QStringLiteral("SELECT file_state_mark_written(?, string_to_array(?, ' '), ?)"),
                  {source, filenos.join(u' '), day});
        return;
    }
    Sql::Statement forget(db, QStringLiteral("DELETE FROM file_state WHERE fs_source = ? AND fs_fileno = ?"));
    Sql::Statement mark(db, QStringLiteral("INSERT INTO file_state (fs_source, fs_fileno, fs_stage, fs_written) "
                                           "VALUES (?, ?, 'written', ?)"));
    for (const QString& fileno : filenos) {
        forget.exec({source, fileno});
        mark.exec({source, fileno, day});
    }
}

void FileStateWrites::carryToHistory(const QSqlDatabase& db, const QString& fileno, const QString& historyNumber)
{
    if (Engine::isServer(db)) {
        Sql::exec(db, QStringLiteral("SELECT file_state_carry(?, ?)"), {fileno, historyNumber});
        return;
    }
    // A number reused after a history deletion starts from what its new file was.
    Sql::exec(db, QStringLiteral("DELETE FROM file_state WHERE fs_source = 'history' AND fs_fileno = ?"),
              {historyNumber});
    Sql::exec(db,
              QStringLiteral("INSERT INTO file_state (fs_source, fs_fileno, fs_stage, fs_written) "
                             "SELECT 'history', ?, fs_stage, fs_written FROM file_state "
                             "WHERE fs_source = 'current' AND fs_fileno = ?"),
              {historyNumber, fileno});
}

QStringList FileStateWrites::serverFunctions()
{
    // Unqualified names: the functions run with the company's schema as
    // their pinned search path (see CompanyRights::setUpCompany).
    return {
        // Only files that a bank file of that mode, recorded that day, names.
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION file_state_mark_written(source text, filenos text[], day text) "
            "RETURNS void LANGUAGE plpgsql AS $f$BEGIN "
            "IF EXISTS (SELECT 1 FROM unnest(filenos) f WHERE NOT EXISTS (SELECT 1 FROM diskfile_log "
            "WHERE dl_mode = source AND left(dl_written, 10) = day AND f = ANY (string_to_array(dl_filenos, ' ')))) "
            "THEN RAISE EXCEPTION 'no bank file of % on % names every one of %', source, day, filenos "
            "USING ERRCODE = '42501'; END IF; "
            "DELETE FROM file_state WHERE fs_source = source AND fs_fileno = ANY (filenos); "
            "INSERT INTO file_state (fs_source, fs_fileno, fs_stage, fs_written) "
            "SELECT DISTINCT source, f, 'written', day FROM unnest(filenos) f; END$f$"),
        // Only into a history number that holds no state yet (the triggers
        // forget the state of a number whose entries went), from a current
        // file that is still there.
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION file_state_carry(fileno text, history text) "
            "RETURNS void LANGUAGE plpgsql AS $f$BEGIN "
            "IF EXISTS (SELECT 1 FROM file_state WHERE fs_source = 'history' AND fs_fileno = history) "
            "OR NOT EXISTS (SELECT 1 FROM mfile WHERE mf_fileno = fileno) "
            "OR NOT EXISTS (SELECT 1 FROM hfile WHERE hf_fileno = history) "
            "THEN RAISE EXCEPTION 'no cut-off of % into % to carry', fileno, history USING ERRCODE = '42501'; END IF; "
            "INSERT INTO file_state (fs_source, fs_fileno, fs_stage, fs_written) "
            "SELECT 'history', history, fs_stage, fs_written FROM file_state "
            "WHERE fs_source = 'current' AND fs_fileno = fileno; END$f$"),
    };
}
