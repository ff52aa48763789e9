#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <utility>

// How a command's answer is printed: TAB-separated lines (optionally under a
// line of column names) or one JSON document.
enum class CliStyle { Plain, Header, Json };

// One command's answer: rows of named columns, printed as they come, then the
// figures that close it (total, records, ...). In JSON the rows are one array
// of objects; a command with figures prints one object holding the rows (when
// it has columns) and each figure as a field of its own.
class CliTable {
public:
    CliTable(QTextStream& out, CliStyle style, QStringList columns, bool hasFigures = false);
    CliTable(const CliTable&) = delete;
    CliTable& operator=(const CliTable&) = delete;

    void row(const QList<QJsonValue>& values);
    void figure(const QString& name, const QJsonValue& value);
    // A figure shown in one form as text and given as a number in JSON.
    void figure(const QString& name, const QJsonValue& value, const QString& shown);
    // Closes the JSON document; an answer cut short by a failure stays open.
    void finish();

private:
    QTextStream& m_out;
    CliStyle m_style;
    QStringList m_columns;
    bool m_hasFigures;
    int m_rows = 0;
    QList<std::pair<QString, QJsonValue>> m_figures;
};
