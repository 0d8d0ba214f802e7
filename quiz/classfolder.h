// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The class folder a teacher may set for every pupil's reports: the key folder in the group [reports]
// of storyquiz/storyquiz.conf in the system's configuration folders (/etc/xdg, or $XDG_CONFIG_DIRS).
// The program only reads it; a pupil cannot set it. There no report is replaced unasked: each save is
// offered a name no file has yet, and a name chosen that is taken is asked about first.
namespace ClassFolder {

// Empty when no class folder is set.
QString path();

// Whether each attempt's report is saved there without a dialog as the results window opens: the key
// autosave in the same group.
bool autosave();

// Why reports cannot be saved in the folder, in words for the pupil that name the folder and ask for the
// teacher; empty when they can.
QString outOfReach(const QString& folder);

// The same words for a folder that has not answered in time (a share whose server stopped answering).
QString notAnswering(const QString& folder);

// The name the save dialog offers in the class folder (the report is saved as that name with ".rtf"):
// the pupil as "S G", a file name of one line with no folder separator in it, or "S G 2", "S G 3" …,
// the first that no report there has (letter case aside, as on a Windows share).
QString offeredName(const QString& folder, const QString& surname, const QString& givenName);

} // namespace ClassFolder
