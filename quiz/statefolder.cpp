// SPDX-License-Identifier: GPL-3.0-or-later
#include "statefolder.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace StateFolder {

QString path()
{
    // A relative path is no base folder at all.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + u"/.local/state"_s;
    return state + u"/storyquiz"_s;
}

} // namespace StateFolder
