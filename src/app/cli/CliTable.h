#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <concepts>
#include <optional>
#include <utility>

// How a command's answer is printed: TAB-separated lines (optionally under a
// line of column names) or one JSON document.
enum class CliStyle { Plain, Header, Json };

// One value of a row or figure: a text, a whole number, or nothing (an
// empty field in text, null in JSON). Plain text prints it as it is, with
// no JSON value made for it.
class CliValue {
public:
    CliValue() = default;
    CliValue(QString text) : m_text(std::move(text)), m_kind(Kind::Text) {}
    template <std::integral Number>
    CliValue(Number number) : m_number(number), m_kind(Kind::Number)
    {
    }
    CliValue(std::optional<qint64> number) : m_number(number.value_or(0)), m_kind(number ? Kind::Number : Kind::None) {}

    void appendText(QString& line) const;
    QJsonValue json() const;

private:
    enum class Kind { None, Text, Number };
    QString m_text;
    qint64 m_number = 0;
    Kind m_kind = Kind::None;
};

// Dates and times as the tool prints them, in text and JSON alike: ISO
// yyyy-MM-dd and yyyy-MM-ddTHH:mm:ss.
QString cliDate(const QDate& date);
QString cliTime(const QDateTime& time);

// One command's answer: rows of named columns, printed as they come, then the
// figures that close it (total, records, ...). In JSON the rows are one array
// of objects; a command with figures prints one object holding the rows (when
// it has columns) and each figure as a field of its own.
class CliTable {
public:
    CliTable(QTextStream& out, CliStyle style, QStringList columns, bool hasFigures = false);
    CliTable(const CliTable&) = delete;
    CliTable& operator=(const CliTable&) = delete;

    void row(const QList<CliValue>& values);
    void figure(const QString& name, const CliValue& value);
    // A figure shown in one form as text and given as a number in JSON.
    void figure(const QString& name, const CliValue& value, const QString& shown);
    // Closes the JSON document; an answer cut short by a failure stays open.
    void finish();

private:
    QTextStream& m_out;
    CliStyle m_style;
    QStringList m_columns;
    bool m_hasFigures;
    int m_rows = 0;
    QString m_line;  // the plain text row being written, its buffer reused
    QList<std::pair<QString, QJsonValue>> m_figures;
};
