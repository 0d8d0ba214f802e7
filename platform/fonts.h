// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

// MS Sans Serif is a bitmap face with no metric twin: Liberation Sans at its height sets the designed
// captions ("Подробиці" in an 81-px button, " Відлік часу  для тесту " in a 129-px group) about 8 %
// wider than the windows leave room for, so where it stands in, it is narrowed to the width the design
// expects. Where the system draws MS Sans Serif itself (Windows), it is as it is.
int msSansSerifStretch();

// A font as the windows were designed with it: family, character height in pixels, weight. The stretch
// is always set, so that a control's own face never inherits its window's narrowing.
inline QFont designFont(const QString& family, int pixelSize, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStretch(family == QLatin1String("MS Sans Serif") ? msSansSerifStretch()
                                                             : int(QFont::Unstretched));
    return font;
}

// Maps the faces the windows were designed in to the free fonts drawn instead (on Windows, only a face
// the system lacks), and makes the windows' default face the application font. Call once the
// application object exists.
void installDesignFaces();
