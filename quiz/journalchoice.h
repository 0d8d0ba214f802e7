// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Which of the teachers' journals seen on the network gets this machine's reports and state. The group
// [network] of the system's storyquiz.conf, beside [reports]:
//   send=false    sends nothing
//   journal=NAME  sends only to the journal of that name, however many are seen
// Without a name the one journal seen gets them; of several, none does: a neighbouring classroom's
// journal must never receive this class's reports.
struct TNetworkSettings {
    bool send = true;
    QString journal;

    static TNetworkSettings read();
};

struct TJournalChoice {
    QString journal; // empty: none
    QString why;     // why none, for the log; empty when there is nothing to say
};

TJournalChoice chooseJournal(const QStringList& seen, const TNetworkSettings& settings);
