#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// One transfer as the query reads it: the columns of an mfile or hfile row.
struct DiskEntry {
    QString fileno;
    QString employeeId;
    QVariant account;  // NULL when the employee row is gone
    QVariant amount;
    QVariant memo;
    QString name;  // as the employee list or the history entry has it
};

// One line of the bank's salary transfer file: account (10), amount (10,
// zero-filled), "192", 11 blanks, memo (10 bytes of Big5), 15 blanks, CR LF.
// Built from nothing for each entry. An entry that cannot be written as it
// is (an amount the field cannot hold, a memo Big5 cannot spell, an account
// that is not ten single-byte characters) is refused with a Failure naming
// it, so no wrong byte ever reaches the bank.
class DiskRecord {
public:
    static constexpr int kLineBytes = 61;

    explicit DiskRecord(const DiskEntry& entry);

    const QByteArray& bytes() const { return m_bytes; }
    qint64 amount() const { return m_amount; }

private:
    QByteArray m_bytes;
    qint64 m_amount = 0;
};
