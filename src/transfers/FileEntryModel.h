#pragma once

#include "transfers/FileEntryStore.h"
#include "transfers/FileStateStore.h"

#include "platform/CaptionedTableModel.h"
#include "platform/CheckedCells.h"

#include <memory>

class Connection;

// The entries of the open file in the main grid, on a connection of its own:
// mf_seqno, mf_id, em_name, em_acno, mf_amt, mf_memo, mf_fileno,
// mf_description. Only amount and memo are editable; a committed edit is
// written at once and entryWritten() follows, so the total can be shown
// anew. A refused statement is reported by writeFailed() and the cell
// keeps its value; the model opens no box itself. An entry another clerk
// changed or removed since it was read is not written: collided() tells,
// and the window reads the file anew. Rows come and go only through
// readAddedEntries() and removeEntry().
class FileEntryModel : public CaptionedTableModel, public CheckedCells {
    Q_OBJECT

public:
    enum Column { Seqno, Id, Name, Acno, Amount, Memo, Fileno, Description };

    FileEntryModel(const QString& strConn, QString fileno, QObject* parent = nullptr);
    ~FileEntryModel() override;

    const QString& fileno() const { return m_fileno; }
    const QList<FileEntry>& entries() const { return m_rows; }
    // The sum of the file: read with the entries, then moved by each write,
    // add and removal this model makes, so no edit sums the file again.
    qint64 total() const { return m_total; }
    // Where the file stands against the bank, read anew.
    FileState fileState() const;

    // The warnings the clerk passed (Questions::overrides()) before the
    // writes that follow; their audit rows name them.
    void setOverrides(const QStringList& overrides) { m_overrides = overrides; }

    // The entries added to the file since it was read (by the entry dialog),
    // each put in its place; entryWritten() follows when there were any.
    void readAddedEntries();
    // Every entry and the total read anew on the model's own connection
    // (another clerk changed the file): one reset, the model stays the same.
    void readAll();
    // Removes the entry of that row from the file and the grid. A Collision
    // when the stored entry is no longer the one shown: then nothing changes.
    void removeEntry(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    std::optional<Refusal> refusal(const QModelIndex& index, const QString& typed) const override;

signals:
    void entryWritten();
    void writeFailed(const QString& text, const QString& title);
    void collided(const QString& text);

private:
    bool write(int row, int column, const QString& text);

    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<FileEntryStore> m_store;
    QString m_fileno;
    QList<FileEntry> m_rows;
    qint64 m_total = 0;
    QStringList m_overrides;
};
