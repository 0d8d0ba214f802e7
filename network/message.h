// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a pupil's machine tells the teacher's journal over the classroom network: one small text
// message per HTTP request, either an attempt's report or where the pupil is in the test. Both sides
// compose and read it here, so that its form is written down once.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <optional>

namespace Message {

// A message is refused unread beyond this, by the receiver as by parse().
inline constexpr qsizetype MaxSize = 4096;
inline constexpr int MaxMachineName = 63;
inline constexpr int MaxPupilName = 200;
inline constexpr int MaxSecondsLeft = 300;

enum class Kind { Report, State };
// Where the pupil is: the login window, a question, the results, the time run out, the program closed.
enum class Stage { Login, Test, Results, Timeout, Closed };

struct TMessage {
    Kind kind = Kind::State;
    QUuid attempt;   // made when the attempt starts; never null
    QString machine; // the sender's host name (isMachineName)
    // kind Report: the report file's bytes as Report::compose makes them
    QByteArray report;
    // kind State
    Stage stage = Stage::Login;
    QString pupil;    // "Прізвище Ім’я"; empty at login, maybe when closed, else given
    int question = 0; // 1..12 on a question, 0 where none is shown
    int secondsLeft = 0;
};

// The message's bytes. The caller gives fields that parse() takes; anything else is composed as given
// and refused by the journal.
QByteArray compose(const TMessage& message);

struct TParsed {
    std::optional<TMessage> message;
    QString reason; // why the bytes are not a message, for the log
};

// Reads only the form compose() writes, byte for byte: every key once, in order, nothing else.
TParsed parse(QByteArrayView bytes);

// 1..63 of A-Z a-z 0-9 - . _, starting with a letter or digit (so never "." or "..").
bool isMachineName(QStringView name);

// "login", "test", …: the word on the wire.
QString stageWord(Stage stage);

} // namespace Message
