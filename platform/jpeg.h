// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>

// Decodes JPEG bytes with libjpeg; a broken picture gives a null image.
QImage decodeJpeg(const QByteArray& bytes);

// A JPEG picture stored in the program's resources.
QPixmap jpegPicture(const QString& resourcePath);
