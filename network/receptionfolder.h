// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "message.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

// One report as the journal received it. The report's five lines have no room for the machine it came
// from, so the reception folder keeps that in an index file beside the reports.
struct TReceived {
    QUuid attempt;
    QString machine; // as the sender named itself
    QString address; // where it came from
    QDateTime received;
    QString pupil; // as the report names the pupil

    QString fileName() const; // "<attempt>.rtf"
};

// The folder the journal stores the reports it receives in: each report whole under the name of its
// attempt, never replacing another, and the index of who sent what, written whole each time. Nothing
// from the network ever names a file: the attempt is a UUID the message form has checked.
class TReceptionFolder
{
public:
    static constexpr int LessonSecs = 45 * 60;

    explicit TReceptionFolder(const QString& folder) : folder(folder) {}

    // Makes the folder where it is missing and reads its index: on the receiver's thread, as every look
    // at the disk. False when the folder cannot be made.
    bool open();

    enum class Stored { New, AlreadyThere, OverCap };
    // Writes the report of a message of kind Report, on the disk before it returns. A machine that has
    // sent `capPerDay` reports today gets no more stored (its earlier ones are still answered). Throws
    // TQuizError when the disk fails.
    Stored store(const Message::TMessage& message, const QString& address, const QDateTime& now, int capPerDay);

    const QString& path() const { return folder; }
    const QList<TReceived>& received() const { return index; }

    // The index file's name in the folder: hidden, so that the journal does not list it among the files.
    static QString indexName();

private:
    void save() const;

    QString folder;
    QList<TReceived> index;
};

// What the journal's table shows of a report's sender: the machine (its address when it gave no name)
// and, for a report of one of two pupils sent from one machine within a lesson, why it is marked.
struct TSender {
    QString machine;
    QString doubt;
};
// By file name in the reception folder.
QHash<QString, TSender> sendersOf(const QList<TReceived>& received, int lessonSecs = TReceptionFolder::LessonSecs);
// How many machines (sending addresses) reported on that day.
int machinesReportedOn(const QList<TReceived>& received, QDate day);
