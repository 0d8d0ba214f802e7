// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The class folder a teacher may set for every pupil's reports: the key folder in the group [reports]
// of storyquiz/storyquiz.conf in the system's configuration folders (/etc/xdg, or $XDG_CONFIG_DIRS).
// The program only reads it; a pupil cannot set it.
namespace ClassFolder {

// Empty when no class folder is set.
QString path();

// The name the save dialog offers in the class folder: the pupil as "S G", a file name of one line
// with no folder separator in it.
QString offeredName(const QString& folder, const QString& surname, const QString& givenName);

} // namespace ClassFolder
