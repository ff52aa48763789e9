#pragma once

#include <QList>
#include <QString>
#include <optional>

// While one lives on a thread, a connection to the office's database (the
// company list, no company schema) that closes leaves its login open for
// the next connection to the same service on that thread: a batch
// command's look-up in the company list and its company then share one
// login, where each login costs the server's round trips again. Logins
// still open close with it. Without one, every connection logs in.
class LoginReuse {
public:
    LoginReuse();
    ~LoginReuse();
    LoginReuse(const LoginReuse&) = delete;
    LoginReuse& operator=(const LoginReuse&) = delete;

    // A connection name (QSqlDatabase) left open for this service, taken
    // out of the set; none without a LoginReuse on this thread.
    static std::optional<QString> take(const QString& service);
    // Keeps the open connection of this name for the service; false when
    // no LoginReuse lives on this thread (the caller closes it).
    static bool keep(const QString& service, const QString& connectionName);

private:
    struct Kept {
        QString key;
        QString connectionName;
    };
    QList<Kept> m_kept;
    LoginReuse* m_outer;
};
