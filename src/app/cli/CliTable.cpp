/*
 * Prints a command's result as tab-separated text or as JSON. Rows go out as they come, so a long
 * table is never held in memory. In JSON the figures are kept back until finish(), because they
 * must follow the closed array of rows; in the text styles they are printed at once. The output is
 * complete JSON only after finish().
 */
#include "app/cli/CliTable.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A QJsonDocument holds only an array or an object at its root, so the value is wrapped in an
// array and the brackets are cut off again: [5] gives 5. Quotes and control characters are escaped
// on the way.
QString jsonText(const QJsonValue& value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Fields in the order given, which QJsonObject would sort.
QString jsonObject(const QList<std::pair<QString, QJsonValue>>& fields)
{
    QStringList parts;
    for (const auto& [name, value] : fields)
        parts << jsonText(name) + u':' + jsonText(value);
    return u'{' + parts.join(u',') + u'}';
}

} // namespace

QString cliDate(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

QString cliTime(const QDateTime& time)
{
    return time.toString(Qt::ISODate);
}

// A value of kind None adds nothing, leaving an empty field between the tabs; json() makes it
// null.
void CliValue::appendText(QString& line) const
{
    if (m_kind == Kind::Text)
        line += m_text;
    else if (m_kind == Kind::Number)
        line += QString::number(m_number);
}

QJsonValue CliValue::json() const
{
    switch (m_kind) {
    case Kind::Text:
        return m_text;
    case Kind::Number:
        return m_number;
    case Kind::None:
        break;
    }
    return {};
}

CliTable::CliTable(QTextStream& out, CliStyle style, QStringList columns, bool hasFigures)
    : m_out(out), m_style(style), m_columns(std::move(columns)), m_hasFigures(hasFigures)
{
    if (m_style == CliStyle::Header && !m_columns.isEmpty())
        m_out << m_columns.join(u'\t') << '\n';
    // With figures and columns the output opens as {"rows":[, with columns alone as [, with
    // figures alone as {. finish() closes by the same two conditions.
    if (m_style == CliStyle::Json) {
        if (m_hasFigures)
            m_out << '{';
        if (!m_columns.isEmpty())
            m_out << (m_hasFigures ? "\"rows\":[" : "[");
    }
}

void CliTable::row(const QList<CliValue>& values)
{
    Q_ASSERT(values.size() == m_columns.size());
    if (m_style != CliStyle::Json) {
        m_line.resize(0);  // keeps its capacity for the next row
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (i > 0)
                m_line += u'\t';
            values.at(i).appendText(m_line);
        }
        m_line += u'\n';
        m_out << m_line;
        return;
    }
    QList<std::pair<QString, QJsonValue>> fields;
    for (qsizetype i = 0; i < values.size(); ++i)
        fields.append({m_columns.at(i), values.at(i).json()});
    // The separator goes before each row, since no row knows whether it is the last.
    m_out << (m_rows == 0 ? "\n" : ",\n") << jsonObject(fields);
    ++m_rows;
}

void CliTable::figure(const QString& name, const CliValue& value)
{
    QString shown;
    value.appendText(shown);
    figure(name, value, shown);
}

// The text styles print shown, JSON the bare value, so a formatted amount can still be a number
// there.
void CliTable::figure(const QString& name, const CliValue& value, const QString& shown)
{
    Q_ASSERT(m_hasFigures);
    if (m_style == CliStyle::Json)
        m_figures.append({name, value.json()});
    else
        m_out << name << '\t' << shown << '\n';
}

void CliTable::finish()
{
    if (m_style != CliStyle::Json)
        return;
    if (!m_columns.isEmpty())
        m_out << (m_rows == 0 ? "]" : "\n]");
    if (m_hasFigures) {
        const QString figures = jsonObject(m_figures);
        // The object is already open, so the figures lose their own braces: {"total":5} becomes
        // "total":5, after a comma if rows came before.
        const QString fields = figures.mid(1, figures.size() - 2);
        if (!m_columns.isEmpty() && !fields.isEmpty())
            m_out << ',';
        m_out << fields << '}';
    }
    m_out << '\n';
}
