// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;
class QWidget;

// What a screen reader sees of our own controls, on the accessibility bus like Qt's own: windows are
// frames named by their caption, gauges are progress bars with a value, the status bar is a status bar,
// and a picture is a button unless it only decorates.
namespace Accessibility {

// Installs the interfaces; called once, before the first window is created.
void install();

// A picture that shows something and does nothing: seen as a graphic, with no action to take.
void showAsPicture(QWidget* image);

// A window that tells of something gone wrong: an alert, whose text a screen reader reads when it opens.
void showAsAlert(QWidget* window);

// Says the text to a screen reader's user at once, without moving the focus or showing anything: a
// notification of the window comes and goes.
void announce(QWidget* window, const QString& text);

// As announce(), once the window is active and after what the screen reader says of the window and its
// focus (on the next turn of the event loop when it is active already). Texts still waiting are said
// together, in turn.
void announceWhenActive(QWidget* window, const QString& text);

} // namespace Accessibility
