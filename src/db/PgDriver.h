#pragma once

#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>
#include <QVariantList>
#include <optional>

struct pg_conn;
struct pg_result;
class QSocketNotifier;

// The server's connections: libpq behind Qt's SQL interface. Qt's own
// PostgreSQL driver spends three round trips on each statement with values
// (PREPARE, EXECUTE, DEALLOCATE) and six more on each opening; an office
// at a distance pays every one. Here a statement is one round trip, the
// opening only the login, and a transaction's BEGIN travels with its first
// statement.
class PgDriver : public QSqlDriver {
    Q_OBJECT
public:
    // The name QSqlDatabase knows it by.
    static QString driverName();
    static void registerDriver();

    explicit PgDriver(QObject* parent = nullptr);
    ~PgDriver() override;

    bool hasFeature(DriverFeature feature) const override;
    bool open(const QString& db, const QString& user, const QString& password, const QString& host, int port,
              const QString& options) override;
    void close() override;
    QSqlResult* createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QString escapeIdentifier(const QString& identifier, IdentifierType type) const override;
    QVariant handle() const override;
    bool subscribeToNotification(const QString& name) override;
    bool unsubscribeFromNotification(const QString& name) override;
    QStringList subscribedToNotifications() const override;

    // One statement with values bound to $1, $2, ...; the caller owns the
    // result, nullptr when the link failed (errorOf then tells why).
    pg_result* run(const QByteArray& statement, const QVariantList& values);
    // Statements without values, sent as they are (settings, DDL).
    pg_result* runText(const QByteArray& statements);
    // No transaction is open or waiting to start.
    bool isIdle() const;
    // The channel a commit that changed a company's rows notifies: every
    // connection to the company listening there hears of it.
    static QString changeChannel(const QString& schema);
    QSqlError errorOf(const pg_result* result, QSqlError::ErrorType type) const;
    // The company's tables as the opening read them, so a question about
    // one costs no round trip; forgotten at any change of tables or schema.
    void setCompanyTables(const QStringList& tables);
    const std::optional<QStringList>& companyTables() const { return m_tables; }

private:
    pg_result* runAfterBegin(const QByteArray& statement, const QVariantList& values);
    void noteNotifications();
    bool runCommand(const QByteArray& command, QSqlError::ErrorType type);
    void readNotifications();
    void noteChange(const pg_result* result);
    void noteSchemaChange(const pg_result* result);

    pg_conn* m_conn = nullptr;
    bool m_beginWaiting = false;
    bool m_changed = false;  // the open transaction changed rows
    QStringList m_channels;
    std::optional<QStringList> m_tables;
    QSocketNotifier* m_notifier = nullptr;
};
