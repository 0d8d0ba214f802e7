// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportfolder.h"

#include "folderlisting.h"
#include "smallfile.h"

#include <QElapsedTimer>
#include <QPromise>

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
            changes.problem = FolderListing::probe(folder.root);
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
        changes.reportsChanges = FolderListing::reportsChanges(folder.root);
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
        FolderListing::TListing listing(path);
        beat();
        if (const QString why = listing.problem(); !why.isEmpty()) {
            if (top)
                problem = why;
            else
                unlisted(path, prefix, why);
            return false;
        }
        listed << path;
        QStringList subfolders;
        while (listing.next()) {
            if (promise.isCanceled())
                return true;
            const QString name = listing.name();
            // Hidden files are an editor's or a half-saved file's, never a pupil's report.
            if (name.startsWith(u'.'))
                continue;
            QString file = path + u'/' + name;
            // Where the listing does not tell a folder from a file (FUSE, some network file systems),
            // only a name not known as a file is looked at, and only when subfolders are read: a
            // file is looked at when it is read anyway.
            const auto known = folder.known.constFind(file);
            const bool worthTelling =
                listing.tellsFolders() ||
                (folder.recursive && (known == folder.known.cend() || known->unlistedFolder));
            const bool isFolder = worthTelling && listing.isFolder();
            // A link to a folder is not followed: it could lead back up and round.
            if (isFolder) {
                if (folder.recursive)
                    subfolders << name;
                continue;
            }
            const quint64 identity = listing.identity();
            if (folder.kind == TReportFolder::Kind::List && !folder.writtenTo.contains(file)) {
                if (known != folder.known.cend() && known->listedInode == identity) {
                    seen.insert(std::move(file));
                    continue;
                }
            }
            toDo.append({std::move(file), prefix + name, identity});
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
        TFolderFile::Key key = FolderListing::folderStatus(path).key;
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
        std::optional<FolderListing::Status> status = FolderListing::statusOf(found);
        const bool followed = status.has_value();
        // One gone since it was listed is left out; one that cannot be looked at (a path longer than
        // the system takes) is read, to be listed with why it cannot be.
        if (!followed)
            status = FolderListing::linkStatus(entry.path);
        if (!status)
            return;
        if (status->folder)
            return; // a link to a folder
        seen.insert(entry.path);
        TFolderFile::Key key = status->key;
        key.listedInode = entry.listedInode;
        // A file that looks as it did, and was not reported written to, is not read again.
        const auto old = folder.known.constFind(entry.path);
        if (old != folder.known.cend() && *old == key && !folder.writtenTo.contains(entry.path))
            return;
        TFolderFile file;
        file.path = entry.path;
        file.name = entry.name;
        file.key = key;
        file.regular = followed && status->regular;
        file.modifiedMs = status->modifiedMs;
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
