#pragma once

#include "db/CompanyCopy.h"

#include <QList>
#include <QString>

// One company as a move between stores copied and verified it.
struct MovedCompany {
    int index = 0;
    QString name;
    QList<CopiedTable> tables;
};

// Moves every company of a program folder between the folder's own database
// files and an office's server. Each company is copied and verified by
// CompanyCopy before the registry names the new store: until then the
// folder goes on with its old store, unchanged, and a failure anywhere
// leaves it so. Nothing is removed from the store the companies leave.
// The other programs of the folder are meant to be closed: a clerk's write
// into a company that is being copied waits and then gives up, but one made
// afterwards into the store left behind would not travel.
class StoreMigration {
public:
    explicit StoreMigration(QString programFolder);

    // Every company into the server of the libpq service, which must hold
    // no company yet: its shared company list and one schema per company,
    // all in one server transaction, then the registry names the server.
    // A kill after the server's commit is finished by the next start
    // (finishInterrupted); tried again once finished, it does nothing.
    QList<MovedCompany> toServer(const QString& service) const;
    // Run by both programs at start: a move to a server that a kill cut
    // short after the server's commit names the server in the registry;
    // one cut short before it is forgotten. True when it named the server.
    // Throws Failure when the server cannot be asked (the folder must not
    // go on with its own copies meanwhile) or holds other companies.
    static bool finishInterrupted(const QString& programFolder);
    static QString planFileName();  // "ravarivo.migrate"
    // Every company of the folder's server into database files of the
    // folder made from the template, and the registry listing them without
    // a server, put in place as one change of the folder.
    QList<MovedCompany> toFolder() const;

private:
    // Marks every company of the server as moved where the note says.
    static void retire(const QString& service, const QString& note);

    QString m_folder;
};
