#pragma once

#include <QList>
#include <QString>

struct ProfileValue {
    QString section;
    QString key;
    QString value;
};

// A profile (INI) file read and written the way the desktop platform's
// profile functions do it: case-insensitive section and key names, values
// returned exactly, writes that create the file, section and key as needed,
// nothing ever removed, other lines and comments kept. The file is CP950 with
// CR LF. A value with a line break is kept on one line, escaped as \n (and a
// backslash as \\), and reads back whole.
class ProfileFile {
public:
    explicit ProfileFile(QString path);

    // Empty when the file, section or key is missing. Cut at 32,767 characters
    // like the platform's receiving buffer. A file that is there but cannot
    // be read throws Failure.
    QString read(const QString& section, const QString& key) const;

    // Writes the whole file anew in one whole-file write, so a failure
    // leaves the old file as it was. Throws Failure with the system's reason.
    void write(const QString& section, const QString& key, const QString& value);
    void write(const QList<ProfileValue>& values);
    // The file's content once these values are written, for a change that
    // puts the file in place together with others.
    QByteArray contentWith(const QList<ProfileValue>& values) const;

    const QString& path() const { return m_path; }

    // The one-line form of a value as stored, and back.
    static QString escape(const QString& value);
    static QString unescape(const QString& stored);

    static constexpr int maxValueLength = 32767;

private:
    QString m_path;
};
