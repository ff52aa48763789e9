#pragma once

#include <QByteArray>
#include <QSqlResult>

class PgDriver;
struct pg_result;

// One statement's answer from the server, as QSqlQuery reads it. A
// prepared statement is kept as text and sent with its values at each run:
// one round trip, where a server-side PREPARE would cost one more.
class PgResult : public QSqlResult {
public:
    explicit PgResult(PgDriver* driver);
    ~PgResult() override;

    QVariant handle() const override;

protected:
    bool reset(const QString& query) override;
    bool prepare(const QString& query) override;
    bool exec() override;
    bool fetch(int row) override;
    bool fetchFirst() override;
    bool fetchLast() override;
    QVariant data(int column) override;
    bool isNull(int column) override;
    int size() override;
    int numRowsAffected() override;
    QSqlRecord record() const override;

private:
    bool take(pg_result* result);
    void clear();

    PgDriver* m_driver;
    pg_result* m_result = nullptr;
    QByteArray m_prepared;
};
