// SPDX-License-Identifier: GPL-3.0-or-later
#include "jpeg.h"

#include <QFile>

#ifdef Q_OS_WIN

// Qt's own JPEG reader. It pads a picture whose data ends early with grey, so a picture must end with
// its end-of-image marker.
QImage decodeJpeg(const QByteArray& bytes)
{
    if (!bytes.endsWith("\xFF\xD9"))
        return {};
    return QImage::fromData(bytes, "JPEG");
}

#else

#include <csetjmp>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
};

[[noreturn]] void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1);
}

// Warnings stay silent, but data that ends before the picture does is a broken picture, not one to
// pad out with grey.
void onMessage(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        onError(info);
}

// Holds only plain locals, so a longjmp out of libjpeg skips no destructor; the image lives in the
// caller's frame.
bool decodeInto(const QByteArray& bytes, QImage& image)
{
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX; // the byte order of QImage::Format_RGB32 on little-endian
    jpeg_start_decompress(&info);
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                   QImage::Format_RGB32);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QImage decodeJpeg(const QByteArray& bytes)
{
    QImage image;
    return !bytes.isEmpty() && decodeInto(bytes, image) ? image : QImage();
}

#endif

QPixmap jpegPicture(const QString& resourcePath)
{
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QPixmap::fromImage(decodeJpeg(file.readAll()));
}
