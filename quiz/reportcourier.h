// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "outbox.h"

#include <QFutureWatcher>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>

#include <optional>

// Puts reports in the outbox and carries them from there to their class folders, never on the caller's
// thread; a report for the teacher's journal is handed on once it is in the outbox. A class folder on
// a share that stopped answering can hold a thread in the kernel until the share answers again, even past
// the program's end; such a thread cannot be cancelled, so it is never waited for: it is left to end on
// its own, and what it then reports goes nowhere.
//
// Each pass runs on a thread of its own and tries every waiting entry, oldest first. While entries wait
// after a pass that could not deliver them, another pass follows retryMs later; a pass still under way
// (a share that holds it) is not joined by another, which would only be held the same way.
class TReportCourier : public QObject
{
    Q_OBJECT

public:
    struct Timing {
        int answerMs; // a class folder silent this long is said not to answer
        int retryMs;
    };
    static constexpr Timing UsualTiming{5000, 10000};

    explicit TReportCourier(TOutbox outbox = TOutbox(), Timing timing = UsualTiming,
                            QObject* parent = nullptr);
    ~TReportCourier() override;

    // Puts the letter in the outbox and delivers it, and whatever else waits there.
    void send(const TOutboxLetter& letter);
    // Delivers what waits in the outbox (at start, say), unless a pass is under way.
    void deliverWaiting();
    // Whether a pass is under way, also one held by a class folder that does not answer.
    bool delivering() const { return !passes.isEmpty(); }

signals:
    // The letter sent last is not in its class folder now and waits in the outbox: why, for the pupil.
    // Once for each letter at most: as its try fails, or when the class folder has not answered within
    // answerMs.
    void notDelivered(const QString& why);
    void delivered(const QString& id, const QString& fileName);
    // A letter sent for the journal is in the outbox now, as `entry`; or it could not be put there, and
    // is handed on as it is.
    void kept(const QString& entry);
    void notKept(const TOutboxLetter& letter);
    // The last pass under way has ended.
    void idle();

private:
    using Pass = QFutureWatcher<TDelivery>;
    void start(std::optional<TOutboxLetter> letter);
    void take(Pass* pass, int begin, int end);
    void passEnded(Pass* pass);
    void answerLate();

    TOutbox outbox;
    Timing timing;
    QList<Pass*> passes;
    QTimer answerDeadline;
    QTimer retry;
    // The letter sent last, while the pupil has not been told of it; its class folder.
    QString awaited;
    QString awaitedFolder;
    bool somethingWaits = false;
    // Letters for the journal on their way into the outbox, by their identifier.
    QHash<QString, TOutboxLetter> forJournal;
};
