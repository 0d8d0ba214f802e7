// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// What a screen reader sees of our own controls, on the accessibility bus like Qt's own: windows are
// frames named by their caption, gauges are progress bars with a value, the status bar is a status bar,
// and a picture is a button unless it only decorates.
namespace Accessibility {

// Installs the interfaces; called once, before the first window is created.
void install();

// A picture that shows something and does nothing: seen as a graphic, with no action to take.
void showAsPicture(QWidget* image);

} // namespace Accessibility
