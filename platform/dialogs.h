// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The program's message boxes, each at least as wide as its caption needs in the title bar.
namespace Dialogs {

// Modal box, caption the application title, no icon, one OK that Enter and Esc also press.
void information(const QString& text);

// Box that disables no window: the window it is asked from stays usable (the box is transient for it,
// so that its modal run does not block the box), timers go on, and only Yes or No answers it.
bool askYesNo(const QString& text, const QString& caption);

// Caption the application title, stop icon, OK; shows errorText(message).
void error(const QString& message);

// The message with "." appended when it is not empty and its last character sorts after ".".
QString errorText(const QString& message);

} // namespace Dialogs
