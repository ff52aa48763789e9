#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

// One entry of a closed file as the cut-off leaves it in hfile.
struct HistoryRow {
    QString date;  // ISO, as stored
    QString fileno;
    QString seqno;
    QString id;
    QString name = QStringLiteral("");  // written as the cut-off writes a removed employee's
    QString acno = QStringLiteral("");
    QVariant amt;
    QVariant memo;
    QString description;
};

// A throw-away program folder for one test: the template built from the
// schema, a registry with the given companies and one database per company.
class TestProgramFolder {
public:
    explicit TestProgramFolder(const QStringList& companyNames = {QStringLiteral("測試公司")});

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const;
    QString databasePath(int company = 0) const;
    QString strConn(int company = 0) const;

    // Runs statements on company's database (test set-up only).
    void exec(const QString& statement, const QVariantList& values = {}, int company = 0) const;
    void addEmployee(const QString& id, const QString& name, const QString& acno, int company = 0) const;
    // An entry of a current file, as the file dialog and the entry dialog leave it.
    void addEntry(const QString& fileno, const QString& seqno, const QString& id, const QVariant& amount,
                  const QVariant& memo = QStringLiteral("m"), const QString& description = QStringLiteral("d"),
                  int company = 0) const;
    void addHistory(const QList<HistoryRow>& rows, int company = 0) const;
    QByteArray readBytes(const QString& name) const;
    // Every row of every table of a database file of the folder, as text: a
    // copy made by the engine holds the same rows in other bytes.
    QString databaseContent(const QString& name) const;

private:
    QTemporaryDir m_dir;
};
