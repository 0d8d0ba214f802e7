// SPDX-License-Identifier: GPL-3.0-or-later
#include "folderwatch.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

#include <sys/vfs.h>

namespace {

// File systems whose files other machines change: network and cluster file systems, and FUSE, under
// which sshfs and the desktop's SMB and NFS mounts live.
constexpr unsigned long SharedFileSystems[] = {
    0x6969,     // NFS
    0x517B,     // SMB
    0xFF534D42, // CIFS
    0xFE534D42, // SMB2
    0x65735546, // FUSE
    0x73757245, // Coda
    0x5346414F, // AFS
    0x6B414653, // kAFS
    0x01021997, // 9P (shared folders of virtual machines)
    0x00C36400, // Ceph
    0x786F4256, // VirtualBox shared folders
    0x0000564C, // NCP
    0x01161970, // GFS2
    0x7461636F, // OCFS2
    0x0BD00BD0, // Lustre
    0x47504653, // GPFS
    0x13661366, // OrangeFS
};

QSet<QString> toSet(const QStringList& list)
{
    return QSet<QString>(list.cbegin(), list.cend());
}

} // namespace

TFolderWatch::TFolderWatch(QObject* parent) : QObject(parent)
{
    settle.setSingleShot(true);
    settle.setInterval(SettleMs);
    connect(&settle, &QTimer::timeout, this, [this] {
        burst.invalidate();
        emit changed(std::exchange(writtenTo, {}));
    });
    connect(&watcher, &QFileSystemWatcher::directoryChanged, this, [this] { noticed({}); });
    connect(&watcher, &QFileSystemWatcher::fileChanged, this, &TFolderWatch::noticed);
    rereadTimer.setInterval(RereadMs);
    connect(&rereadTimer, &QTimer::timeout, this, [this] { emit changed({}); });
}

bool TFolderWatch::reportsChanges(const QString& folder)
{
    struct statfs info {
    };
    if (statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return true; // nothing there to read again; the watcher finds it gone
    const auto type = static_cast<unsigned long>(info.f_type) & 0xFFFFFFFFUL;
    return std::find(std::begin(SharedFileSystems), std::end(SharedFileSystems), type) ==
           std::end(SharedFileSystems);
}

void TFolderWatch::setAlwaysReread(bool always)
{
    alwaysReread = always;
}

void TFolderWatch::watch(const QStringList& folders, const QStringList& files)
{
    if (alwaysReread)
        return reread(Reason::Asked);
    for (const QString& folder : folders)
        if (!reportsChanges(folder))
            return reread(Reason::NetworkShare);

    const bool fileByFile = files.size() <= MostWatchedFiles;
    const QSet<QString> wanted = toSet(folders) + (fileByFile ? toSet(files) : QSet<QString>());
    const QSet<QString> watched = toSet(watcher.directories()) + toSet(watcher.files());
    const QStringList gone = (watched - wanted).values();
    if (!gone.isEmpty())
        watcher.removePaths(gone);
    const QStringList added = (wanted - watched).values();
    if (!added.isEmpty())
        for (const QString& failed : watcher.addPaths(added))
            if (QFileInfo::exists(failed)) // one removed meanwhile is no failure
                return reread(Reason::TooManyFiles);
    rereading = false;
    why = Reason::None;
    if (fileByFile) {
        rereadTimer.stop();
    } else if (!rereadTimer.isActive() || rereadTimer.interval() != SlowRereadMs) {
        rereadTimer.setInterval(SlowRereadMs);
        rereadTimer.start();
    }
}

void TFolderWatch::waitForFolder()
{
    reread(Reason::FolderMissing);
}

void TFolderWatch::noticed(const QString& file)
{
    if (!file.isEmpty())
        writtenTo.insert(file);
    if (!burst.isValid())
        burst.start();
    if (burst.elapsed() < MostSettleMs)
        settle.start();
}

void TFolderWatch::reread(Reason reason)
{
    unwatchAll();
    rereading = true;
    why = reason;
    if (!rereadTimer.isActive() || rereadTimer.interval() != RereadMs) {
        rereadTimer.setInterval(RereadMs);
        rereadTimer.start();
    }
}

void TFolderWatch::unwatchAll()
{
    const QStringList paths = watcher.directories() + watcher.files();
    if (!paths.isEmpty())
        watcher.removePaths(paths);
}
