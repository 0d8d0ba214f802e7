// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QLockFile;

// The outbox on the pupil's machine: each report waits there, one file written whole, until its class
// folder has stored it, the teacher's journal on the network has taken it, or both, each in its own
// time; for at most KeepDays. A report carries the identifier of its attempt, so that sending it again
// is harmless: it is stored in the class folder once, and the journal keeps one copy of each attempt.
//
// The guarantee: a report is written into its class folder whole, under a name of its own, and once.
// Before each write the outbox entry names the file it is being written as; the entry goes only after
// the write. A program ended between the two finds that file holding the very bytes at its next try,
// and takes the report for delivered. Only if that file was removed or changed meanwhile is the report
// written again. Two tries of one entry at once (two passes, or two programs) are kept apart by a lock
// on the entry, one for each destination, so that a class folder that holds its try never holds up the
// journal's. Whatever a try changes in the entry is read and written again under a third, short lock.

// One report on its way.
struct TOutboxLetter {
    QString id;          // the attempt's, made once: the same id is the same report
    QString classFolder; // where it is stored; empty when it goes to no class folder, or is stored there
    QString surname;     // the pupil, whose name the file is given there
    QString givenName;
    QDateTime created; // when it was put in the outbox
    QByteArray report; // the file's bytes as the class folder gets them
    QString sentAs;    // the file last being written into the class folder; empty before the first
    bool toJournal = false; // for the teacher's journal, and not yet taken by it
};

// What one try to deliver an entry came to.
struct TDelivery {
    enum class Outcome {
        Delivered,  // in the class folder now, or found there from an earlier try
        OutOfReach, // the class folder cannot take it now; it waits
        Failed,     // the write failed; it waits
        Busy,       // another try has it at the moment
        Dropped,    // waited longer than KeepDays, and is gone
        Elsewhere,  // it waits for no class folder, only for the journal
        Kept,       // put in the outbox, where it waits; `text` names the entry
        NotKept,    // could not be put in the outbox: it waits in memory only
    };
    QString id;
    Outcome outcome = Outcome::Failed;
    QString text; // the file delivered as; or why not, in words for the pupil
};

class TOutbox
{
public:
    explicit TOutbox(QString folder = defaultFolder());

    // $XDG_STATE_HOME/storyquiz/outbox, by default ~/.local/state/storyquiz/outbox (on Windows in
    // %LOCALAPPDATA%\storyquiz).
    static QString defaultFolder();
    const QString& folder() const { return where; }

    // Writes the letter into the outbox whole, as the file entryFor(letter); throws TQuizError as
    // Report::write does.
    void put(const TOutboxLetter& letter) const;
    // The letter's file in the outbox: the moment it was made and its identifier.
    QString entryFor(const TOutboxLetter& letter) const;

    // The entries waiting, oldest first.
    QStringList waiting() const;
    // The letter an entry holds; nothing when it is gone or cannot be read.
    static std::optional<TOutboxLetter> read(const QString& entry);

    // Tries to store the entry's report in its class folder. Blocks as long as the class folder does:
    // for a thread of its own.
    TDelivery deliver(const QString& entry, const QDateTime& now) const;
    // Tries to store a letter that could not be put in the outbox, straight from memory.
    static TDelivery deliverUnkept(const TOutboxLetter& letter);

    // An entry taken for one try to send it to the journal: no other try has it while this lives.
    struct JournalTry {
        QString entry;
        TOutboxLetter letter;
        std::shared_ptr<QLockFile> lock;
    };
    // Takes the entry for the journal; nothing when it waits for no journal, another try has it, it
    // cannot be read, or it has waited longer than KeepDays (then it is dropped).
    static std::optional<JournalTry> takeForJournal(const QString& entry, const QDateTime& now);
    // The journal has taken the entry's report: it waits for the journal no more, and goes when it waits
    // for nothing else.
    static void takenByJournal(const QString& entry);

    static constexpr int KeepDays = 30;

private:
    QString where;
};
