// SPDX-License-Identifier: GPL-3.0-or-later
#include "netlog.h"

#include "statefolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

TNetLog::TNetLog(QString file) : file(std::move(file))
{
}

QString TNetLog::defaultFile()
{
    return StateFolder::path() + u"/storyquiz.log"_s;
}

void TNetLog::say(const QString& line) const
{
    const QString said = u"storyquiz: "_s + line;
    std::fputs(qPrintable(said + u'\n'), stderr);
    std::fflush(stderr);
    // Measured before the line is added, so the log can pass MaxBytes by one line; a missing file
    // has size 0 and is not moved.
    if (QFileInfo(file).size() >= MaxBytes) {
        // QFile::rename() does not overwrite, so the previous old log has to go first.
        QFile::remove(file + u".old"_s);
        QFile::rename(file, file + u".old"_s);
    }
    // A log that cannot be written leaves stderr to tell.
    QDir().mkpath(QFileInfo(file).path());
    // Opened anew for each line and closed on return, so the move above never meets this object's
    // own open handle.
    QFile log(file);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        log.write((QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + said + u'\n').toUtf8());
}
