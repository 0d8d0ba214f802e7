// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the quiz tells of its network, for the teacher or the administrator: each line on stderr, and
// with its time appended to $XDG_STATE_HOME/storyquiz/storyquiz.log. The log stays small: once it has
// grown past MaxBytes it moves to storyquiz.log.old, replacing the one before, and starts anew.
class TNetLog
{
public:
    explicit TNetLog(QString file = defaultFile());
    static QString defaultFile();

    void say(const QString& line) const;

    static constexpr qint64 MaxBytes = 256 * 1024;

private:
    QString file;
};
