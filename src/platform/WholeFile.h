#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// A file written under a temporary name beside its target, every write
// checked, flushed and fsynced, not yet in place. putInPlace() renames it over
// the target and fsyncs the folder; until then the target is untouched, and a
// staged file that is never put in place is removed again. Failures throw
// Failure naming the target and the system's reason.
//
// A target that is a symbolic link keeps the link: the file it names is the
// one staged beside and replaced (target() is then that file). Every staged
// file gets FileModes' file mode.
//
// The temporary names are recognisable (".<name>.XXXXXX.ravarivo-new"), so a
// file left behind by a killed program is found and removed on the next start.
class StagedFile {
public:
    // Stages bytes as the whole new content of target.
    static StagedFile write(const QString& target, const QByteArray& bytes);
    // Stages what fill writes into the empty temporary file whose path it is
    // given (the database engine's copy), then syncs it.
    static StagedFile produce(const QString& target, const std::function<void(const QString& path)>& fill);

    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&&) = delete;
    ~StagedFile();

    const QString& path() const { return m_path; }
    const QString& target() const { return m_target; }

    void putInPlace();
    // A plan now carries the staged file: it stays on disk when this object goes.
    void release();

private:
    StagedFile(QString target, QString path, int fd);

    QString m_target;
    QString m_path;  // empty once in place or released
    int m_fd = -1;   // held with a lock while the file is being staged
};

namespace WholeFile {
// Writes bytes as the whole content of path, or leaves the old file byte for
// byte. Throws Failure with the system's reason.
void write(const QString& path, const QByteArray& bytes);

// Renames a staged file (or any complete file of the same folder) over
// target and fsyncs the folder. Throws Failure; the target is then unchanged.
void rename(const QString& from, const QString& target);
// The bare rename, for a change that syncs its folders once at its end.
void moveOver(const QString& from, const QString& target);
// Removes a file if it is there. Throws Failure when it stays.
void remove(const QString& path);
// Fsyncs a folder, so renames and removals in it last.
void syncFolder(const QString& folder);

// A name this program gives its temporary, staged or kept-back files.
bool isLeftover(const QString& fileName);
// Keeps the file target holds now back under a second name beside it and
// returns that name: a second link where the file system has links (a
// diskette's has none: there, a synced copy). Throws Failure.
QString keepBack(const QString& target);
// Removes the leftovers in folder that no running program is writing.
// Returns their names.
QStringList removeLeftovers(const QString& folder);

// The system's text for an errno value.
QString reason(int error);
}
