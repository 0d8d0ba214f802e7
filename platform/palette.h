// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>

// The named colours the windows were designed with.
namespace Palette {
inline const QColor black{0x00, 0x00, 0x00};
inline const QColor white{0xff, 0xff, 0xff};
inline const QColor red{0xff, 0x00, 0x00};
inline const QColor green{0x00, 0x80, 0x00};
inline const QColor blue{0x00, 0x00, 0xff};
inline const QColor navy{0x00, 0x00, 0x80};
inline const QColor maroon{0x80, 0x00, 0x00};
inline const QColor cream{0xff, 0xfb, 0xf0};
inline const QColor btnFace{0xf0, 0xf0, 0xf0};

// The light desktop the windows were designed on, every colour of it set: a window that takes it keeps
// each of its texts on the background chosen for it, whatever scheme the user's desktop has.
QPalette design();
} // namespace Palette
