// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The program's message boxes.
namespace Dialogs {

// Modal box, caption the application title, no icon, one OK that Enter and Esc also press.
void information(const QString& text);

// Box without an owner window: disables no window, timers go on, and only Yes or No answers it.
bool askYesNo(const QString& text, const QString& caption);

// Caption the application title, stop icon, OK; shows errorText(message).
void error(const QString& message);

// The message with "." appended when it is not empty and its last character sorts after ".".
QString errorText(const QString& message);

} // namespace Dialogs
