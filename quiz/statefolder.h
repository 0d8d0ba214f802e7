// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The program's state on the pupil's machine (the outbox of reports, the network's log):
// $XDG_STATE_HOME/storyquiz, by default ~/.local/state/storyquiz (on Windows %LOCALAPPDATA%\storyquiz).
namespace StateFolder {

QString path();

} // namespace StateFolder
