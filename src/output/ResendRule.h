#pragma once

#include "output/DiskFileLog.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

class Clock;

// When a bank file about to be written may pay again what went to the bank.
// An unchanged monthly run gives the same bytes as last month's (the record
// carries no date), so the bytes alone cannot tell a new month from a
// re-send; the run and the time do:
// - a run already sent (a chosen file whose bank file was written, or the
//   history file cut off from one) is a re-send, whenever it comes;
// - any other run (a copy of last month's is one) is judged by the window:
//   the same bytes, or records of the same account and amount, as a bank
//   file written on one of the company's last resendDays days (today
//   counted) may be the same money again.
// An unchanged monthly or semi-monthly run falls outside the window and
// passes unasked.
class ResendRule {
public:
    static constexpr int kDefaultDays = 7;

    ResendRule(const QSqlDatabase& db, const Clock& clock, int resendDays);

    // What of it was sent, told as a finding; nothing for new money.
    std::optional<QString> finding(DiskFileSource source, const QStringList& filenos, const QString& sha256,
                                   const QList<SentRecord>& records) const;

private:
    std::optional<QString> sameRun(DiskFileSource source, const QStringList& filenos) const;
    std::optional<QString> withinWindow(const QString& sha256, const QList<SentRecord>& records) const;

    QSqlDatabase m_db;
    const Clock& m_clock;
    int m_days;
};
