// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "folderwatch.h"
#include "reportfolder.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <memory>
#include <thread>
#include <vector>

class TReportTable;
class TUnreadFiles;

// A folder of reports as the journal knows it, without a window: the reports (TReportTable), the files
// that are not reports (TUnreadFiles), and the watching that keeps both current (TFolderWatch).
//
// The folder is only ever looked at on a worker thread of its own, one look at a time, and the models
// change on this object's thread as each batch of the look comes in; opening another folder leaves a
// look in progress behind at once. A look's thread is joined only once the look has ended, which lets a
// look stuck on a file system that stopped answering be left: it ends when the call returns. Every look
// still running, one left behind too, is asked to stop (it stops between one file and the next) and
// waited for, a bounded time, when this object goes and when the program quits; a look still stuck in
// the kernel then ends the program without destroying its static objects and Qt's, which it could use.
class TJournalFolder : public QObject
{
    Q_OBJECT

public:
    // A look that gets no further for this long means the folder's file system is not answering.
    static constexpr int NotAnsweringMs = 2000;
    // How long the looks still running are waited for once asked to stop.
    static constexpr int StopWaitMs = 2000;

    explicit TJournalFolder(QObject* parent = nullptr);
    ~TJournalFolder() override;

    // Reads the folder (and, with subfolders, every folder below it) anew and keeps watching it.
    void open(const QString& folder, bool withSubfolders);
    void reread();
    const QString& folder() const { return root; }
    bool withSubfolders() const { return recursive; }
    void setAlwaysReread(bool always);

    TReportTable& reports() const { return *reportRows; }
    TUnreadFiles& unread() const { return *unreadRows; }
    const TFolderWatch& watch() const { return watcher; }

    // Whether the folder is being read whole (readProgress() tells how far).
    bool isReading() const { return reading; }
    // Whether any look at the folder is in progress.
    bool isLooking() const { return inProgress; }
    // Asks every look still running to stop and waits for them, StopWaitMs at most: whether none runs.
    bool stopLooks();

    // Since when the folder is out of reach (gone, unmounted, its file system not answering), and why;
    // invalid while it is there.
    const QDateTime& outOfReachSince() const { return outOfReach; }
    const QString& problem() const { return folderProblem; }

    // How the folder is kept current, in the teacher's words, for the status line.
    QString stateText() const;

signals:
    void readProgress(int done, int total);
    // The folder was read, went out of reach or came back, or is watched otherwise.
    void stateChanged();
    // A look at the folder is done and its changes are in the models.
    void looked(TReportFolder::Kind kind);

private:
    struct Looks;

    void look(TReportFolder::Kind kind, const QSet<QString>& writtenTo);
    void start(TReportFolder::Kind kind, const QSet<QString>& writtenTo);
    void take();
    bool takePart();
    void takeLater();
    void leaveLook();
    void lookDone(const TReportFolder::Changes& last);
    void checkAnswering();
    void setReachable(bool reachable);
    void joinEnded();

    TReportTable* reportRows;
    TUnreadFiles* unreadRows;
    TFolderWatch watcher;
    // The look in progress; one left behind is let go of, and no batch of it comes in any more.
    QFutureWatcher<TReportFolder::Changes>* looking = nullptr;
    std::shared_ptr<TReportFolder::Heartbeat> heartbeat;
    std::shared_ptr<Looks> looks;     // shared with their threads
    std::vector<std::thread> threads; // joined once their look has ended
    QTimer answering;
    // How far the look's batches are taken: whole batches, and files of the next.
    int taken = 0;
    qsizetype takenFiles = 0;
    bool takeDue = false;

    QString root;
    bool recursive = false;
    QHash<QString, TFolderFile::Key> known;
    QSet<QString> regularFiles;

    bool inProgress = false;
    bool reading = false;
    int done = 0;
    int total = 0;
    // What the watch asked for while a look was in progress, looked at once it is done.
    bool pending = false;
    TReportFolder::Kind pendingKind = TReportFolder::Kind::List;
    QSet<QString> pendingWrittenTo;

    TReportFolder::Kind lookKind = TReportFolder::Kind::Read;
    QString folderProblem;
    QDateTime outOfReach;
};

// "щосекунди", "кожні 20 секунд", "кожні 2 хвилини": how often something is done, every `ms`.
QString everyText(int ms);
