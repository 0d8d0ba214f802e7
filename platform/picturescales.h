// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>

// The scales every picture and glyph of the windows is drawn at (resources/generate) and picked from for
// the screen (pictures.cpp), so that screens at 150 % and 200 % get whole pixels of their own instead
// of a stretched 1x bitmap.
inline constexpr std::array PictureScales{1.0, 1.5, 2.0};

// "images/next.jpg" at 1.5 is "images/next@1.5x.jpg"; at 1, the name itself.
inline QString scaledPictureName(const QString& name, double scale)
{
    if (scale == 1.0)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    return name.left(dot) + QStringLiteral("@%1x").arg(scale) + name.mid(dot);
}
