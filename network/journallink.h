// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "avahibrowse.h"
#include "journalchoice.h"
#include "message.h"
#include "netlog.h"
#include "outbox.h"
#include "sender.h"

#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <optional>

// The quiz's end of the classroom network, for a thread of its own (never a window's): it follows the
// journals found, chooses the one to send to (chooseJournal), carries the reports waiting in the
// outbox for the journal there, and tells the journal where the pupil is.
//
// A report goes from the outbox until the journal answers 200 or 201 (stored now, or before: the
// attempt's identifier makes a second copy harmless); any other answer, or none within answerMs, leaves
// it waiting, to be sent again retryMs later, when a journal is chosen anew, and at the next start. One
// report at a time, one pass at a time. A state is sent once, to the journal chosen at that moment, and
// never waits in the outbox; the newest is sent again to a journal chosen anew.
//
// What a network failure comes to is the log's alone (TNetLog): the pupil is never told.
class TJournalLink : public QObject
{
    Q_OBJECT

public:
    struct Timing {
        int answerMs;
        int retryMs;
        int closingMs; // the longest "closed" may hold up the program's end
    };
    static constexpr Timing UsualTiming{5000, 10000, 1000};

    TJournalLink(TOutbox outbox, TNetworkSettings settings, TNetLog log = TNetLog(), Timing timing = UsualTiming,
                 QObject* parent = nullptr);

    // Looks for journals through Avahi for as long as the link lives, unless sending is off.
    void browse();
    void journalFound(const TJournal& journal);
    void journalLost(const QString& name);
    // The journals on the network have all been found once (the browser's first listing): no journal
    // is chosen before, as the first found may be one of several.
    void listed();
    // Sends what waits in the outbox for the journal; a pass under way is followed by another.
    void deliverWaiting();
    // A report the outbox could not take: sent from memory while the program runs.
    void hold(const TOutboxLetter& letter);
    // The pupil's state, a message of kind State; the machine's name is the link's to fill in.
    void tell(Message::TMessage state);
    // Says the program has closed to the chosen journal; closed() follows its answer, or closingMs.
    void close(Message::TMessage state);

    QString chosen() const { return chosenName; }
    bool delivering() const { return passing; }

signals:
    void delivered(const QString& attempt);
    // A pass has ended with no other to follow at once.
    void idle();
    void closed();

private:
    std::optional<TJournal> chosenJournal() const;
    void choose();
    void sendNext();
    void sendReport(const TJournal& to, const TOutboxLetter& letter, const std::function<void(bool)>& done);
    void passEnded();
    void problem(const QString& text);
    Message::TMessage stated(Message::TMessage state) const;

    TOutbox outbox;
    TNetworkSettings settings;
    TNetLog log;
    Timing timing;
    QString machine;
    QMap<QString, TJournal> seen;
    bool allListed = false;
    QString chosenName;
    QString lastWhy;
    QString lastProblem;
    std::optional<Message::TMessage> lastState;
    QList<TOutboxLetter> held;
    // The pass under way: the entries and held letters still to try.
    bool passing = false;
    bool again = false;
    bool somethingWaits = false;
    QStringList entriesToTry;
    QList<TOutboxLetter> heldToTry;
    QTimer retry; // a child, so that it goes with the link to its thread
    TMessageSender sender; // last, so that its posts go first
};
