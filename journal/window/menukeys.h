// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMainWindow;

// The window's menu bar from the keyboard whatever the desktop's style: F10 opens it, as on most
// desktops, and so does Alt pressed and let go alone, which some styles (Adwaita's) leave out.
void reachMenusByKeyboard(QMainWindow& window);
