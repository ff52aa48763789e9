/*
 * Makes, lists, prunes and restores backups of a program folder. A backup is built in a folder
 * with an unfinished suffix, its manifest is written after the files it names, and a rename then
 * gives it its final name. A restore reads the manifest, asks the clerk, verifies the backup's
 * files, keeps the current state as a further backup and commits the staged files as one change.
 * Making and restoring both hold the folder's lock, which makeLocked() expects its caller to have
 * taken.
 */
#include "settings/Backups.h"

#include "db/CompanyCopy.h"
#include "db/DatabaseCopy.h"
#include "db/RestoreCarry.h"
#include "folder/CompanyRegistry.h"
#include "folder/CompanyStore.h"
#include "folder/ProgramFolder.h"
#include "folder/FolderRecovery.h"
#include "platform/Failure.h"
#include "platform/FileModes.h"
#include "platform/FileChange.h"
#include "platform/fileTexts.h"
#include "platform/FolderLock.h"
#include "platform/JoinPath.h"
#include "platform/SharedTexts.h"
#include "platform/WholeFile.h"
#include "settings/backupTexts.h"
#include "settings/CompanySettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <map>

namespace {

const QString manifestName = QStringLiteral("backup.json");
const QString partSuffix = FolderRecovery::unfinishedBackupSuffix();

// One table serves both directions, so a kind written into a manifest reads back as the same kind.
const QList<std::pair<BackupInfo::Kind, QString>>& kindNames()
{
    static const QList<std::pair<BackupInfo::Kind, QString>> names{{BackupInfo::Kind::Manual, u"manual"_qs},
                                                                   {BackupInfo::Kind::Automatic, u"automatic"_qs},
                                                                   {BackupInfo::Kind::BeforeRestore, u"before-restore"_qs}};
    return names;
}

BackupInfo::Kind kindNamed(const QString& name)
{
    for (const auto& [kind, known] : kindNames()) {
        if (known == name)
            return kind;
    }
    // An unknown or absent kind counts as Manual, which keeps prune() from deleting that backup.
    return BackupInfo::Kind::Manual;
}

QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SystemFailure(FileTexts::notRead.arg(shownPath(path), file.errorString()));
    return file.readAll();
}

// Only the program's own file names travel in a backup: a manifest cannot
// steer a restore to any other file.
bool isFolderFileName(const QString& name)
{
    // "ravarivo3.mdb" and "ravarivo.ini" pass; a name with a folder in front of it does not.
    static const QRegularExpression pattern(QStringLiteral("^ravarivo(\\d+\\.mdb|\\.ini)$"));
    return pattern.match(name).hasMatch();
}

void checkCopy(const QString& path)
{
    const QString verdict = DatabaseCopy::integrity(path);
    if (verdict != u"ok")
        throw Failure(BackupTexts::copyDamaged.arg(QFileInfo(path).fileName(), verdict));
}

// Two backups in the same second would share a stamp: the second gets "-2" after it, the next
// "-3". A name whose unfinished folder exists counts as taken too.
QString freeName(const QString& parent, const QString& stamp)
{
    QString name = stamp;
    for (int n = 2; QFileInfo::exists(joinPath(parent, name)) || QFileInfo::exists(joinPath(parent, name + partSuffix));
         ++n)
        name = stamp + u'-' + QString::number(n);
    return name;
}

void makeFolder(const QString& path)
{
    if (!FileModes::makeFolder(path))
        throw SystemFailure(BackupTexts::cannotMakeFolder.arg(shownPath(path), WholeFile::reason(errno)));
}


// The files a backup names, each read and checked against its SHA-256.
std::map<QString, QByteArray> verifiedFiles(const QString& backupFolder)
{
    // Text that is not a JSON object gives an empty manifest here, so no file is read and the
    // registry check at the end refuses the backup.
    const QJsonObject manifest = QJsonDocument::fromJson(contentOf(joinPath(backupFolder, manifestName))).object();
    std::map<QString, QByteArray> files;
    for (const QJsonValue& value : manifest.value(u"files"_qs).toArray()) {
        const QString name = value[u"name"_qs].toString();
        const QString path = joinPath(backupFolder, name);
        // The name is judged before anything is opened under it.
        if (!isFolderFileName(name))
            throw Failure(BackupTexts::notABackup.arg(shownPath(backupFolder)));
        if (!QFileInfo(path).isFile())
            throw Failure(BackupTexts::backupDamaged.arg(name, BackupTexts::missing));
        QByteArray bytes = contentOf(path);
        // The hash shows that the file is still the one recorded; the integrity check below asks
        // the engine whether that content is a sound database.
        if (sha256(bytes) != value[u"sha256"_qs].toString())
            throw Failure(BackupTexts::backupDamaged.arg(name, BackupTexts::changedSince));
        if (name.endsWith(u".mdb")) {
            const QString verdict = DatabaseCopy::integrity(path);
            if (verdict != u"ok")
                throw Failure(BackupTexts::backupDamaged.arg(name, verdict));
        }
        // The checked bytes are kept in memory and handed to the caller, so a restore writes what
        // was verified here and does not read the file again.
        files.emplace(name, std::move(bytes));
    }
    // Without the registry the databases would have nothing that lists them, so such a folder is
    // not accepted as a backup.
    if (files.count(CompanyRegistry::fileName()) == 0)
        throw Failure(BackupTexts::notABackup.arg(shownPath(backupFolder)));
    return files;
}

} // namespace

// The clock is held by reference and must outlive this object.
Backups::Backups(QString programFolder, const Clock& clock) : m_folder(std::move(programFolder)), m_clock(clock) {}

QString Backups::kindName(BackupInfo::Kind kind)
{
    for (const auto& [known, name] : kindNames()) {
        if (known == kind)
            return name;
    }
    return {};
}

QString Backups::defaultParent() const
{
    return joinPath(m_folder, FolderRecovery::backupFolderName());
}

QString Backups::make(BackupInfo::Kind kind, const QString& parent) const
{
    // The lock is taken here rather than in makeLocked(), because restore() calls that one with
    // the lock already held.
    const FolderLock lock(m_folder);
    return makeLocked(kind, parent.isEmpty() ? defaultParent() : parent);
}

QString Backups::makeAutomatic() const
{
    try {
        return make(BackupInfo::Kind::Automatic);
    } catch (const Failure& failure) {
        // The original reason stays inside the new message, so the clerk sees both that the
        // automatic backup failed and why.
        rethrowAs(failure, BackupTexts::automaticFailed.arg(failure.message()));
    }
}

QString Backups::makeLocked(BackupInfo::Kind kind, const QString& parent) const
{
    const CompanyRegistry registry(m_folder);
    const auto count = registry.count();
    // An unreadable count or one below 1 stops the backup before any folder is made.
    if (!count || *count < 1)
        throw Failure(BackupTexts::registryUnreadable.arg(shownPath(registry.path())));
    makeFolder(parent);
    // Must run before this backup's own folder is created, since that one carries the same suffix
    // and would be removed with the leftovers.
    FolderRecovery::removeUnfinishedBackups(parent);
    // Read once, so that the folder name and the manifest's time come from the same moment.
    const QDateTime made = m_clock.now();
    const QString name = freeName(parent, made.toString(u"yyyyMMdd-HHmmss"_qs));
    const QString building = joinPath(parent, name + partSuffix);
    makeFolder(building);
    try {
        QJsonArray files;
        const CompanyStore::Backup backup =
            registry.store().backUpInto(building, *count, joinPath(m_folder, ProgramFolder::templateFileName()));
        // With no changes to make, the registry is kept byte for byte; otherwise the backup gets
        // the registry's content with the store's changes worked in.
        const QByteArray registryBytes = backup.registryChanges.isEmpty() ? contentOf(registry.path())
                                                                          : registry.contentWith(backup.registryChanges);
        WholeFile::write(joinPath(building, CompanyRegistry::fileName()), registryBytes);
        files.append(QJsonObject{{u"name"_qs, CompanyRegistry::fileName()}, {u"sha256"_qs, sha256(registryBytes)}});
        for (const QString& database : backup.databases) {
            const QString copy = joinPath(building, database);
            // Checked before it is hashed, so the manifest records only copies that passed.
            checkCopy(copy);
            files.append(QJsonObject{{u"name"_qs, database}, {u"sha256"_qs, sha256(contentOf(copy))}});
        }
        const QJsonObject manifest{{u"made"_qs, made.toString(Qt::ISODateWithMs)},
                                   {u"kind"_qs, kindName(kind)},
                                   {u"companies"_qs, int(*count)},
                                   {u"files"_qs, files}};
        // Written after the other files, because it carries their hashes.
        WholeFile::write(joinPath(building, manifestName), QJsonDocument(manifest).toJson());
        // The rename is what makes the backup visible to list(), which passes over a folder
        // without a plain stamp name.
        WholeFile::moveOver(building, joinPath(parent, name));
    } catch (const Failure&) {
        // The half-built folder goes, and the caller gets the original failure.
        QDir(building).removeRecursively();
        throw;
    }
    try {
        WholeFile::syncFolder(parent);
    } catch (const Failure& failure) {
        // A backup that may not last is none: it goes rather than be
        // offered for a restore.
        QDir(joinPath(parent, name)).removeRecursively();
        rethrowAs(failure, BackupTexts::notSynced.arg(shownPath(joinPath(parent, name)), failure.message()));
    }
    // Pruning waits until the new backup is in place and synced, so a failed attempt costs no
    // older one.
    if (kind == BackupInfo::Kind::Automatic)
        prune(parent);
    return joinPath(parent, name);
}

void Backups::prune(const QString& parent) const
{
    int automatic = 0;
    for (const BackupInfo& backup : list(parent)) {
        // Relies on list() giving the newest first: with keptAutomatic at 10, the eleventh
        // automatic backup and those after it go. Other kinds are neither counted nor removed.
        if (backup.kind == BackupInfo::Kind::Automatic && ++automatic > keptAutomatic)
            QDir(backup.path).removeRecursively();
    }
}

// Reads the manifest alone; the files it names are not checked until verifiedFiles() runs during a
// restore. A manifest that is absent, unreadable or not an object is refused.
BackupInfo Backups::read(const QString& backupFolder)
{
    const QString path = joinPath(backupFolder, manifestName);
    QFile file(path);
    QJsonParseError error;
    const QJsonDocument document =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &error) : QJsonDocument();
    if (!document.isObject())
        throw Failure(BackupTexts::notABackup.arg(shownPath(backupFolder)));
    const QJsonObject manifest = document.object();
    // Missing fields do not fail: the time becomes invalid, the kind Manual and the number of
    // companies 0.
    return {QDir(backupFolder).absolutePath(), QDateTime::fromString(manifest[u"made"_qs].toString(), Qt::ISODateWithMs),
            kindNamed(manifest[u"kind"_qs].toString()), manifest[u"companies"_qs].toInt()};
}

QList<BackupInfo> Backups::list(const QString& parent) const
{
    // Matches the names freeName() gives, with or without a number at the end.
    static const QRegularExpression pattern(QStringLiteral("^\\d{8}-\\d{6}(-\\d+)?$"));
    const QDir folder(parent.isEmpty() ? defaultParent() : parent);
    QList<BackupInfo> backups;
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!pattern.match(name).hasMatch())
            continue;
        try {
            backups << read(folder.filePath(name));
        } catch (const Failure&) {
            // Not one of ours: left alone and not offered.
        }
    }
    std::sort(backups.begin(), backups.end(), [](const BackupInfo& a, const BackupInfo& b) {
        // Backups made at the same moment fall back to the path, which puts "-2" ahead of the name
        // without a number.
        return a.made != b.made ? a.made > b.made : a.path > b.path;
    });
    return backups;
}

std::optional<QString> Backups::restore(const QString& backupFolder, Questions& questions,
                                       std::optional<int> company, const std::function<void()>& beforeReplace) const
{
    // Refuses a folder that is no backup before the clerk is asked anything.
    const BackupInfo info = read(backupFolder);
    // Putting files back would not reach the companies on a server.
    const CompanyRegistry registry(m_folder);
    if (const QString why = registry.store().whyNoRestore(); !why.isEmpty())
        throw Failure(why);
    const QString made = info.made.toString(BackupTexts::timeFormat);
    if (company) {
        CompanySettings(m_folder).checkIndex(*company);
        // Indexes start at 0: a backup of 3 companies can give back 2 but not 3.
        if (*company >= info.companies)
            throw Failure(BackupTexts::companyNotInBackup.arg(*company).arg(info.companies));
    }
    const Question question = company
        ? Question{u"yes"_qs, BackupTexts::confirmRestoreCompany.arg(made).arg(*company).arg(registry.company(*company).name),
                   SharedTexts::messageTitle, true, BackupTexts::needsYesCompany.arg(*company)}
        : Question{u"yes"_qs, BackupTexts::confirmRestore.arg(made), SharedTexts::messageTitle, true,
                   BackupTexts::needsYes};
    // Declining ends here, before beforeReplace runs and before any file is staged.
    if (!questions.confirm(question))
        return std::nullopt;
    if (beforeReplace)
        beforeReplace();
    // The backup's own files go back, checked against what it recorded: a
    // backup is no program's live database.
    const std::map<QString, QByteArray> files = verifiedFiles(backupFolder);
    // Held from here through the commit, so the state kept below and the files replaced after it
    // belong to one locked stretch.
    const FolderLock lock(m_folder);
    // Called directly because the lock is already held. This kind does not prune, so keeping the
    // current state cannot push out the backup being restored.
    const QString kept = makeLocked(BackupInfo::Kind::BeforeRestore, defaultParent());
    FileChange change(m_folder);
    for (const auto& [name, bytes] : files) {
        const QString target = joinPath(m_folder, name);
        if (name == CompanyRegistry::fileName()) {
            // One company's details come back into the registry as it is now.
            const QByteArray registryBytes =
                company ? registry.contentWith(CompanySettings::registryValues(
                              *company, CompanyRegistry(backupFolder).company(*company)))
                        : bytes;
            change.add(StagedFile::write(target, registryBytes));
            continue;
        }
        // When one company is restored, the other databases in the backup are passed over and
        // their live files stay as they are.
        if (company && name != CompanyRegistry::databaseFileName(*company))
            continue;
        // Byte for byte what was backed up, unless something came since.
        StagedFile staged = StagedFile::write(target, bytes);
        // Needs both files at once: the staged copy, and the live database still under its own
        // name. It therefore has to come before the commit.
        RestoreCarry::carryForward(staged.path(), target);
        // The journal belongs to the database being replaced, so it is named together with that
        // file's change.
        change.add(std::move(staged), {DatabaseCopy::journalOf(target)});
    }
    // Up to this call the restored files are only staged beside their targets; a failure while
    // staging or carrying rows forward leaves without committing.
    change.commit();
    return kept;
}
