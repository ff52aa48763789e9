#pragma once

#include "output/DiskFileWriter.h"
#include "platform/Questions.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class Clock;

// What the clerk asks for: the chosen files of one table, and the folder
// and name of the bank file.
struct BankFileOrder {
    DiskFileSource source = DiskFileSource::Current;
    QStringList filenos;
    QString folder;
    QString name;

    // The batch tool's standard output: no folder and the name "-". The
    // bank file is recorded and kept as any other; the caller writes it out.
    bool toCallersStream() const;
    QString target() const;
};

// The clerk's choice cannot be written as it stands (nothing chosen, no
// such folder): a warning to correct it rather than an error.
class ChoiceRefused : public Failure {
public:
    using Failure::Failure;
};

// Writing a bank file, the one way both front ends do it: the choice and
// the target checked, the files held, their bank file composed (every
// account by the bank's rule, nothing empty), the resend rule and the
// target's existence asked about, then the file written with its record
// and kept copy. The check and the record are one step under the company's
// lock, so two clerks at one moment cannot both pay the same money unasked.
// No question is asked while the files are held: a question found there
// lets them go, is asked, and the whole step runs again; the bytes asked
// about must be the bytes written (else Collision).
class WriteBankFile {
public:
    // strConn opens db; the plan, lock and kept copies go to programFolder.
    WriteBankFile(const QSqlDatabase& db, QString strConn, QString programFolder, const Clock& clock);

    // Refuses (ChoiceRefused) an empty choice, before anything else is asked.
    static void checkChoice(const QStringList& filenos);
    // What the chosen files would give, for control totals shown before the
    // write; refusals as run's.
    DiskFileResult planned(DiskFileSource source, const QStringList& filenos) const;

    // What was written. Throws Failure for a refusal (then nothing is
    // written, recorded or marked), Declined when a question was answered
    // no, Collision or RowsInUse when another clerk changed or holds a
    // chosen file. Every question answered yes is named in the record.
    DiskFileResult run(const BankFileOrder& order, Questions& questions) const;

private:
    // A question and what the batch tool prints when it is answered no.
    struct Asked {
        Question question;
        QString refusal;
    };
    void checkOrder(const BankFileOrder& order) const;
    QList<Asked> questionsFor(const BankFileOrder& order, const DiskFileResult& composed) const;

    QSqlDatabase m_db;
    QString m_strConn;
    QString m_programFolder;
    const Clock& m_clock;
};
