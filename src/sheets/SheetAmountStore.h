#pragma once

#include "sheets/AmountImport.h"

#include <QSqlDatabase>

// Writes a checked sheet's amounts and memos into a current file in one
// transaction, with one audit row for the import. The entries must still be
// those the sheet was checked against (else Collision, nothing changed).
class SheetAmountStore {
public:
    explicit SheetAmountStore(QSqlDatabase& db) : m_db(db) {}
    void apply(const QString& fileno, const QList<SheetChange>& changes);

private:
    QSqlDatabase& m_db;
};
