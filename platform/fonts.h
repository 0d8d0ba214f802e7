#pragma once

#include <QFont>
#include <QString>

// A font as the windows were designed with it: family, character height in pixels, weight.
inline QFont designFont(const QString& family, int pixelSize, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Maps the faces the windows were designed in to the free fonts drawn instead, and makes the windows'
// default face the application font. Call once the application object exists.
void installDesignFaces();
