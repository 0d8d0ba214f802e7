// SPDX-License-Identifier: GPL-3.0-or-later
#include "statefolder.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace StateFolder {

namespace {

QString defaultBase()
{
#ifdef Q_OS_WIN
    // Where Windows keeps what a program holds for the account on this machine: %LOCALAPPDATA%.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#else
    return QDir::homePath() + u"/.local/state"_s;
#endif
}

} // namespace

QString path()
{
    // A relative path is no base folder at all.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = defaultBase();
    return state + u"/storyquiz"_s;
}

} // namespace StateFolder
