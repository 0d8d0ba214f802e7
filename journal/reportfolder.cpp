// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportfolder.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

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

} // namespace

void TReportFolder::open(const QString& folder, bool withSubfolders)
{
    root = QDir::cleanPath(folder);
    recursive = withSubfolders;
    known.clear();
    listed.clear();
    folderProblem.clear();
}

TReportFolder::Changes TReportFolder::rescan(const QSet<QString>& writtenTo)
{
    Scan scan{writtenTo, {}, {}};
    scan.found.reserve(known.size());
    listed.clear();
    folderProblem.clear();
    if (!root.isEmpty())
        list(root, QString(), scan);
    // What is left of the files known before was not found again.
    scan.changes.removed = known.keys();
    known = std::move(scan.found);
    return std::move(scan.changes);
}

void TReportFolder::list(const QString& folder, const QString& prefix, Scan& scan)
{
    const auto closeDir = [](DIR* d) { closedir(d); };
    const std::unique_ptr<DIR, decltype(closeDir)> dir(opendir(QFile::encodeName(folder).constData()),
                                                       closeDir);
    if (!dir) {
        if (prefix.isEmpty())
            folderProblem = errno == ENOENT   ? u"папки немає"_s
                            : errno == EACCES ? u"немає дозволу читати папку"_s
                                              : u"папку не вдається прочитати"_s;
        return;
    }
    listed << folder;
    const int fd = dirfd(dir.get());
    QStringList subfolders;
    while (const dirent* entry = readdir(dir.get())) {
        // Hidden files are an editor's or a half-saved file's, never a pupil's report.
        if (entry->d_name[0] == '.')
            continue;
        struct stat status {
        };
        const bool followed = fstatat(fd, entry->d_name, &status, 0) == 0;
        if (!followed && fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone since it was listed
        const QString name = QFile::decodeName(entry->d_name);
        if (S_ISDIR(status.st_mode)) {
            // A link to a folder is not followed: it could lead back up and round.
            struct stat own {
            };
            if (recursive && fstatat(fd, entry->d_name, &own, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISDIR(own.st_mode))
                subfolders << name;
            continue;
        }
        QString path = folder + u'/' + name;
        const TFolderFile::Key key = keyOf(status);
        // A file that looks as it did, and was not reported written to, is not read again.
        const auto old = known.find(path);
        if (old != known.end() && old->key == key && !scan.writtenTo.contains(path)) {
            scan.found.insert(path, std::move(*old));
            known.erase(old);
            continue;
        }
        if (old != known.end())
            known.erase(old);
        TFolderFile file;
        file.path = path;
        file.name = prefix + name;
        file.key = key;
        file.regular = followed && S_ISREG(status.st_mode);
        file.modifiedMs = milliseconds(status.st_mtim);
        const auto byName = Report::notAReportByName(name);
        Report::TReadResult read = byName ? Report::TReadResult{std::nullopt, *byName} : Report::read(path);
        file.report = std::move(read.report);
        file.reason = std::move(read.reason);
        scan.changes.added << file;
        scan.found.insert(std::move(path), std::move(file));
    }
    for (const QString& sub : subfolders)
        list(folder + u'/' + sub, prefix + sub + u'/', scan);
}
