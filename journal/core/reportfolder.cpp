// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportfolder.h"

#include "smallfile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPromise>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// What is kept of a report's texts: a name longer than a window could show, or a date line of the
// file's whole length, is cut here, so that a folder of the largest files costs what its rows show.
constexpr qsizetype MostNameChars = 200;
constexpr qsizetype MostMomentChars = 40;

void cut(QString& text, qsizetype most)
{
    if (text.size() > most)
        text = text.first(most) + u'…';
}

// A batch is handed over when it is this old, so that the first rows show soon and the window is not
// flooded with one-row batches.
constexpr int BatchMs = 50;

// A file's time may be set to any second (touch -d 2300-01-01 or later): past some 30,000 years from
// now it is held there, so that milliseconds cannot overflow.
qint64 milliseconds(const timespec& t)
{
    constexpr qint64 Far = qint64(1) << 40;
    return std::clamp<qint64>(t.tv_sec, -Far, Far) * 1000 + t.tv_nsec / 1'000'000;
}

TFolderFile::Key keyOf(const struct stat& s)
{
    return {qint64(s.st_size),        qint64(s.st_mtim.tv_sec),  qint64(s.st_mtim.tv_nsec),
            qint64(s.st_ctim.tv_sec), qint64(s.st_ctim.tv_nsec), quint64(s.st_ino),
            quint64(s.st_dev)};
}

// File systems that tell a watcher here of a change made anywhere. Network file systems do not (a
// file saved from another machine is never reported), nor FUSE mounts of network file systems such
// as sshfs or the desktop's SMB mounts; local FUSE disks (ntfs-3g, exFAT sticks) are "fuseblk".
bool reportsChanges(const QString& folder)
{
    const QByteArray type = QStorageInfo(folder).fileSystemType();
    static constexpr const char* Network[] = {"nfs", "nfs4", "cifs", "smb", "smb2", "smb3", "smbfs",
                                              "ncpfs", "afs", "9p", "ceph", "glusterfs", "lustre",
                                              "gfs2", "ocfs2", "vboxsf", "fuse", "davfs"};
    for (const char* network : Network)
        if (type == network)
            return false;
    return !type.startsWith("fuse.");
}

// Why a folder cannot be listed, in the teacher's words.
QString folderProblem(int error)
{
    switch (error) {
    case ENOENT:
        return u"папки немає"_s;
    case EACCES:
    case EPERM:
        return u"немає дозволу читати папку"_s;
    case ENAMETOOLONG:
        return u"шлях до папки задовгий"_s;
    default:
        return u"папку не вдається прочитати"_s;
    }
}

// One entry of a folder's listing.
struct Entry {
    QString path;
    QString name;
    quint64 listedInode = 0;
};

class Look
{
public:
    Look(const TReportFolder& folder, QPromise<TReportFolder::Changes>& promise)
        : folder(folder), promise(promise)
    {
        batchAge.start();
        seen.reserve(folder.known.size());
    }

    void run()
    {
        beat();
        if (folder.kind == TReportFolder::Kind::Probe) {
            struct stat status {
            };
            if (stat(QFile::encodeName(folder.root).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
                changes.problem = errno == EACCES ? u"немає дозволу читати папку"_s : u"папки немає"_s;
            return handOver(true);
        }
        if (!list(folder.root, QString(), true)) {
            changes.problem = problem;
            return handOver(true);
        }
        promise.setProgressRange(0, int(toDo.size()));
        int done = 0;
        for (const Entry& entry : toDo) {
            if (promise.isCanceled())
                return;
            take(entry);
            promise.setProgressValue(++done);
            beat();
            if (batchAge.elapsed() >= BatchMs)
                handOver(false);
        }
        // What is left of the files known before was not found again.
        for (auto it = folder.known.cbegin(); it != folder.known.cend(); ++it)
            if (!seen.contains(it.key()))
                changes.removed << it.key();
        changes.folders = std::move(listed);
        changes.reportsChanges = reportsChanges(folder.root);
        handOver(true);
    }

private:
    void beat() { folder.heartbeat->store(TReportFolder::now(), std::memory_order_relaxed); }

    void handOver(bool last)
    {
        changes.last = last;
        if (last || !changes.isEmpty())
            promise.addResult(std::exchange(changes, {}));
        batchAge.restart();
    }

    // Lists a folder: the files to look at go to toDo, those a list need not look at to seen.
    bool list(const QString& path, const QString& prefix, bool top)
    {
        const auto closeDir = [](DIR* d) { closedir(d); };
        const std::unique_ptr<DIR, decltype(closeDir)> dir(opendir(QFile::encodeName(path).constData()),
                                                           closeDir);
        beat();
        if (!dir) {
            if (top)
                problem = folderProblem(errno);
            else
                unlisted(path, prefix, folderProblem(errno));
            return false;
        }
        listed << path;
        const int fd = dirfd(dir.get());
        QStringList subfolders;
        while (const dirent* entry = readdir(dir.get())) {
            if (promise.isCanceled())
                return true;
            // Hidden files are an editor's or a half-saved file's, never a pupil's report.
            if (entry->d_name[0] == '.')
                continue;
            const QString name = QFile::decodeName(entry->d_name);
            QString file = path + u'/' + name;
            // Where the listing does not tell a folder from a file (FUSE, some network file systems),
            // only a name not known as a file is looked at, and only when subfolders are read: a
            // file is looked at when it is read anyway.
            bool isFolder = entry->d_type == DT_DIR;
            const auto known = folder.known.constFind(file);
            if (entry->d_type == DT_UNKNOWN && folder.recursive &&
                (known == folder.known.cend() || known->unlistedFolder)) {
                struct stat own {
                };
                isFolder = fstatat(fd, entry->d_name, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(own.st_mode);
            }
            // A link to a folder is not followed: it could lead back up and round.
            if (isFolder) {
                if (folder.recursive)
                    subfolders << name;
                continue;
            }
            if (folder.kind == TReportFolder::Kind::List && !folder.writtenTo.contains(file)) {
                if (known != folder.known.cend() && known->listedInode == entry->d_ino) {
                    seen.insert(std::move(file));
                    continue;
                }
            }
            toDo.append({std::move(file), prefix + name, quint64(entry->d_ino)});
        }
        for (const QString& sub : subfolders)
            list(path + u'/' + sub, prefix + sub + u'/', false);
        return true;
    }

    // A subfolder that cannot be listed (no permission, a path longer than the system takes) is shown
    // among the files not read, so that its reports are not missed unseen.
    void unlisted(const QString& path, const QString& name, const QString& reason)
    {
        seen.insert(path);
        struct stat status {
        };
        TFolderFile::Key key;
        if (stat(QFile::encodeName(path).constData(), &status) == 0)
            key = keyOf(status);
        key.unlistedFolder = true;
        const auto old = folder.known.constFind(path);
        if (old != folder.known.cend() && *old == key)
            return;
        TFolderFile file;
        file.path = path;
        file.name = name;
        file.key = key;
        file.reason = reason;
        changes.added << std::move(file);
    }

    void take(const Entry& entry)
    {
        // Found once, looked at and read through the one descriptor.
        const TFoundFile found(entry.path);
        struct stat status = found.status();
        const bool followed = found.found();
        // One gone since it was listed is left out; one that cannot be looked at (a path longer than
        // the system takes) is read, to be listed with why it cannot be.
        if (!followed && lstat(QFile::encodeName(entry.path).constData(), &status) != 0 && errno == ENOENT)
            return;
        if (S_ISDIR(status.st_mode))
            return; // a link to a folder
        seen.insert(entry.path);
        TFolderFile::Key key = keyOf(status);
        key.listedInode = entry.listedInode;
        // A file that looks as it did, and was not reported written to, is not read again.
        const auto old = folder.known.constFind(entry.path);
        if (old != folder.known.cend() && *old == key && !folder.writtenTo.contains(entry.path))
            return;
        TFolderFile file;
        file.path = entry.path;
        file.name = entry.name;
        file.key = key;
        file.regular = followed && S_ISREG(status.st_mode);
        file.modifiedMs = milliseconds(status.st_mtim);
        const auto byName =
            Report::notAReportByName(QStringView(entry.name).sliced(entry.name.lastIndexOf(u'/') + 1));
        Report::TReadResult read = byName ? Report::TReadResult{std::nullopt, *byName} : Report::read(found);
        if (read.report) {
            cut(read.report->pupil, MostNameChars);
            cut(read.report->date, MostMomentChars);
            cut(read.report->time, MostMomentChars);
        }
        file.report = std::move(read.report);
        file.reason = std::move(read.reason);
        changes.added << std::move(file);
    }

    const TReportFolder& folder;
    QPromise<TReportFolder::Changes>& promise;
    QElapsedTimer batchAge;
    QList<Entry> toDo;
    QSet<QString> seen;
    QStringList listed;
    QString problem;
    TReportFolder::Changes changes;
};

} // namespace

std::chrono::steady_clock::rep TReportFolder::now()
{
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

void TReportFolder::run(QPromise<Changes>& promise) const
{
    promise.start();
    Look(*this, promise).run();
    promise.finish();
}
