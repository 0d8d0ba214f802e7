// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journallink.h"

#include <QObject>
#include <QTimer>

#include <memory>

class QThread;

// The windows' side of the classroom network. The link (TJournalLink) runs on a thread of its own; this
// object, on the windows' thread, hands it each report the results window puts in the outbox and tells
// it where the pupil is: the window shown last (login, test, results, time run out), and every 5 s
// while the test window is up, the question on screen and the time left. It looks at the windows and
// never changes them: nothing the network does is shown to the pupil. Made after the four windows, and
// gone before them.
class TClassNetwork : public QObject
{
    Q_OBJECT

public:
    struct Options {
        bool browse = true; // through Avahi; tests hand in their journals themselves
        TOutbox outbox = TOutbox();
        TJournalLink::Timing timing = TJournalLink::UsualTiming;
    };
    TClassNetwork();
    explicit TClassNetwork(Options options);
    // Says "closed" to the journal, waiting for that no longer than the link's closingMs (and a little).
    ~TClassNetwork() override;

    // The link, on its own thread: reach it with QMetaObject::invokeMethod or queued connections.
    TJournalLink* link() const { return journalLink; }

    static constexpr int StateEveryMs = 5000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Message::TMessage state(Message::Stage stage) const;
    void tell(Message::Stage stage);

    std::unique_ptr<QThread> worker;
    TJournalLink* journalLink;
    TJournalLink::Timing timing;
    Message::Stage stage = Message::Stage::Login;
    QTimer whileTesting;
};
