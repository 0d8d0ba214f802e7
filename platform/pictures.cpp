// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include "jpeg.h"
#include "picturescales.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// Maps a ratio to one of the stored scales and loads that variant: 1.25 takes the 1.5 file, and 3
// takes the 2.0 one. ScreenPicture keeps the last result, so painting loads again only after a new
// name or ratio.
QPixmap picture(const QString& name, qreal devicePixelRatio)
{
    // A ratio a hair above a scale (1.5000001 from a rounded screen factor) still takes that scale.
    const auto sharpEnough =
        std::ranges::find_if(PictureScales, [&](qreal scale) { return scale >= devicePixelRatio - 0.01; });
    const qreal scale = sharpEnough == PictureScales.end() ? PictureScales.back() : *sharpEnough;
    const QString path = u":/images/"_s + scaledPictureName(name, scale);
    QPixmap pixmap = name.endsWith(u".jpg"_s) ? jpegPicture(path) : QPixmap(path);
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

void ScreenPicture::setName(const QString& pictureName)
{
    name = pictureName;
    // No screen has ratio 0, so the next at() loads the new name.
    loadedFor = 0;
    pixmap = {};
}

const QPixmap& ScreenPicture::at(qreal devicePixelRatio) const
{
    if (!name.isEmpty() && devicePixelRatio != loadedFor) {
        // A failed load is remembered too, and not tried again at this ratio.
        pixmap = picture(name, devicePixelRatio);
        loadedFor = devicePixelRatio;
    }
    return pixmap;
}
