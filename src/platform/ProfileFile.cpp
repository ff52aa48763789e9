#include "platform/ProfileFile.h"

#include "platform/AnsiText.h"
#include "platform/Failure.h"
#include "platform/WholeFile.h"
#include "platform/fileTexts.h"

#include <QDir>

#include <QFile>
#include <QStringList>

namespace {

// Escaping works on decoded text: in Big5 the second byte of 許, 功 or 蓋 is
// 0x5C, so escaping bytes would corrupt those characters.
QString escapeValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\') {
            out += u"\\\\";
        } else if (c == u'\r' && i + 1 < value.size() && value.at(i + 1) == u'\n') {
            out += u"\\r\\n";
            ++i;
        } else if (c == u'\r') {
            out += u"\\r";
        } else if (c == u'\n') {
            out += u"\\n";
        } else {
            out += c;
        }
    }
    return out;
}

QString unescapeValue(const QString& stored)
{
    QString out;
    out.reserve(stored.size());
    for (int i = 0; i < stored.size(); ++i) {
        const QChar c = stored.at(i);
        if (c != u'\\' || i + 1 == stored.size()) {
            out += c;
            continue;
        }
        const QChar next = stored.at(i + 1);
        if (next == u'n') { out += u'\n'; ++i; }
        else if (next == u'r') { out += u'\r'; ++i; }
        else if (next == u'\\') { out += u'\\'; ++i; }
        else out += c;  // a lone backslash written by hand stays as it is
    }
    return out;
}

// A missing file reads as no lines; one that is there but cannot be read is
// no empty registry, and a write made from it would lose every company.
QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw SystemFailure(FileTexts::notRead.arg(QDir::toNativeSeparators(path), file.errorString()));
    QString text = AnsiText::decode(file.readAll());
    text.replace(u"\r\n"_qs, u"\n"_qs);
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// "[name]" with surrounding blanks allowed; empty when the line is no header.
QString sectionName(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(u'[') && trimmed.contains(u']'))
        return trimmed.mid(1, trimmed.indexOf(u']') - 1).trimmed();
    return {};
}

bool isSectionHeader(const QString& line)
{
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(u'[') && trimmed.contains(u']');
}

// The key of a "key=value" line, or empty for comments and other lines.
QString keyName(const QString& line)
{
    if (line.trimmed().startsWith(u';'))
        return {};
    const int eq = line.indexOf(u'=');
    if (eq <= 0)
        return {};
    return line.left(eq).trimmed();
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

ProfileFile::ProfileFile(QString path) : m_path(std::move(path)) {}

QString ProfileFile::escape(const QString& value)
{
    return escapeValue(value);
}

QString ProfileFile::unescape(const QString& stored)
{
    return unescapeValue(stored);
}

QString ProfileFile::read(const QString& section, const QString& key) const
{
    bool inSection = false;
    for (const QString& line : readLines(m_path)) {
        if (isSectionHeader(line)) {
            inSection = sameName(sectionName(line), section);
            continue;
        }
        if (!inSection || !sameName(keyName(line), key))
            continue;
        QString value = line.mid(line.indexOf(u'=') + 1).trimmed();
        // The platform strips one pair of surrounding quotes.
        if (value.size() >= 2 && ((value.startsWith(u'"') && value.endsWith(u'"'))
                                  || (value.startsWith(u'\'') && value.endsWith(u'\''))))
            value = value.mid(1, value.size() - 2);
        return unescapeValue(value).left(maxValueLength);
    }
    return {};
}

// The lines of the file with one value set.
static void setValue(QStringList& lines, const ProfileValue& change)
{
    const QString entry = change.key + u'=' + escapeValue(change.value);
    int sectionLine = -1;
    int insertAt = -1;  // after the last non-empty line of the section
    for (int i = 0; i < lines.size(); ++i) {
        if (isSectionHeader(lines.at(i))) {
            if (sectionLine >= 0)
                break;
            if (sameName(sectionName(lines.at(i)), change.section)) {
                sectionLine = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (sectionLine < 0)
            continue;
        if (sameName(keyName(lines.at(i)), change.key)) {
            // The key keeps the spelling it was first written with.
            lines[i] = lines.at(i).left(lines.at(i).indexOf(u'=') + 1) + escapeValue(change.value);
            return;
        }
        if (!lines.at(i).trimmed().isEmpty())
            insertAt = i + 1;
    }
    if (sectionLine < 0)
        lines << u'[' + change.section + u']' << entry;
    else
        lines.insert(insertAt, entry);
}

QByteArray ProfileFile::contentWith(const QList<ProfileValue>& values) const
{
    QStringList lines = readLines(m_path);
    for (const ProfileValue& value : values)
        setValue(lines, value);
    return AnsiText::encode(lines.join(u"\r\n"_qs) + u"\r\n"_qs);
}

void ProfileFile::write(const QString& section, const QString& key, const QString& value)
{
    write({{section, key, value}});
}

void ProfileFile::write(const QList<ProfileValue>& values)
{
    WholeFile::write(m_path, contentWith(values));
}
