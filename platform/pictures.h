// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QString>

// The program's pictures and glyphs by file name ("pencil.jpg", "save.png"), each stored at 1x, 1.5x and
// 2x. The variant drawn for the ratio (the next sharper one, or the sharpest there is) carries its scale
// as its device pixel ratio, so it keeps its designed size in logical pixels.
QPixmap picture(const QString& name, qreal devicePixelRatio);

// A picture as a widget shows it: loaded again when the widget's device pixel ratio has changed, as when
// its window moves to a screen with another scale.
class ScreenPicture
{
public:
    void setName(const QString& pictureName);
    // A cache: looking does not change what is shown, so it is const.
    const QPixmap& at(qreal devicePixelRatio) const;

private:
    QString name;
    mutable qreal loadedFor = 0;
    mutable QPixmap pixmap;
};
