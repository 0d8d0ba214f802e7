// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include "jpeg.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// The scales resources/generate draws every picture at.
constexpr std::array Scales{1.0, 1.5, 2.0};

// "next.jpg" at 1.5 is ":/images/next@1.5x.jpg".
QString resourcePath(const QString& name, qreal scale)
{
    if (scale == 1.0)
        return u":/images/"_s + name;
    const QFileInfo file(name);
    return u":/images/%1@%2x.%3"_s.arg(file.completeBaseName()).arg(scale).arg(file.suffix());
}

} // namespace

QPixmap picture(const QString& name, qreal devicePixelRatio)
{
    // A ratio a hair above a scale (1.5000001 from a rounded screen factor) still takes that scale.
    const auto sharpEnough =
        std::ranges::find_if(Scales, [&](qreal scale) { return scale >= devicePixelRatio - 0.01; });
    const qreal scale = sharpEnough == Scales.end() ? Scales.back() : *sharpEnough;
    const QString path = resourcePath(name, scale);
    QPixmap pixmap = name.endsWith(u".jpg"_s) ? jpegPicture(path) : QPixmap(path);
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

void ScreenPicture::setName(const QString& pictureName)
{
    name = pictureName;
    loadedFor = 0;
    pixmap = {};
}

const QPixmap& ScreenPicture::at(qreal devicePixelRatio) const
{
    if (!name.isEmpty() && devicePixelRatio != loadedFor) {
        pixmap = picture(name, devicePixelRatio);
        loadedFor = devicePixelRatio;
    }
    return pixmap;
}
