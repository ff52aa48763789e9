#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QTimer>

// Tells that a change to the company was committed elsewhere, so a window
// shows another clerk's work without being asked. On a server every commit
// that changed rows notifies the company's channel, which the connection
// listens to; in a folder SQLite's data version of the connection is
// compared every few seconds and whenever look() is called (the window
// regaining focus). Changes close together come as one signal.
class ChangeWatcher : public QObject {
    Q_OBJECT
public:
    explicit ChangeWatcher(const QSqlDatabase& db, QObject* parent = nullptr);

    // A folder's data version compared now; on a server nothing to do.
    void look();

signals:
    void changed();

private:
    qint64 dataVersion() const;

    QSqlDatabase m_db;
    qint64 m_version = 0;
    QTimer m_poll;
    QTimer m_gather;
};
