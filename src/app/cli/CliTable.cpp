#include "app/cli/CliTable.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QString plainText(const QJsonValue& value)
{
    if (value.isDouble())
        return QString::number(value.toInteger());
    return value.toString();
}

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

CliTable::CliTable(QTextStream& out, CliStyle style, QStringList columns, bool hasFigures)
    : m_out(out), m_style(style), m_columns(std::move(columns)), m_hasFigures(hasFigures)
{
    if (m_style == CliStyle::Header && !m_columns.isEmpty())
        m_out << m_columns.join(u'\t') << '\n';
    if (m_style == CliStyle::Json) {
        if (m_hasFigures)
            m_out << '{';
        if (!m_columns.isEmpty())
            m_out << (m_hasFigures ? "\"rows\":[" : "[");
    }
}

void CliTable::row(const QList<QJsonValue>& values)
{
    Q_ASSERT(values.size() == m_columns.size());
    if (m_style != CliStyle::Json) {
        QStringList texts;
        for (const QJsonValue& value : values)
            texts << plainText(value);
        m_out << texts.join(u'\t') << '\n';
        return;
    }
    QList<std::pair<QString, QJsonValue>> fields;
    for (qsizetype i = 0; i < values.size(); ++i)
        fields.append({m_columns.at(i), values.at(i)});
    m_out << (m_rows == 0 ? "\n" : ",\n") << jsonObject(fields);
    ++m_rows;
}

void CliTable::figure(const QString& name, const QJsonValue& value)
{
    figure(name, value, plainText(value));
}

void CliTable::figure(const QString& name, const QJsonValue& value, const QString& shown)
{
    Q_ASSERT(m_hasFigures);
    if (m_style == CliStyle::Json)
        m_figures.append({name, value});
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
        const QString fields = figures.mid(1, figures.size() - 2);
        if (!m_columns.isEmpty() && !fields.isEmpty())
            m_out << ',';
        m_out << fields << '}';
    }
    m_out << '\n';
}
