// SPDX-License-Identifier: GPL-3.0-or-later
#include "savedialog.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

using namespace Qt::StringLiterals;

QString writeFailure(int error)
{
    switch (error) {
    case ENOSPC:
        return u"на диску немає місця"_s;
    case EDQUOT:
        return u"вичерпано ваше місце на диску"_s;
    case EFBIG:
        return u"файл завеликий для цього диска"_s;
    case EACCES:
    case EPERM:
        return u"немає дозволу на запис"_s;
    case EROFS:
        return u"диск лише для читання"_s;
    case ENOENT:
        return u"такої папки немає"_s;
    case ENOTDIR:
        return u"у шляху не папка, а файл"_s;
    case EISDIR:
        return u"це папка"_s;
    case ENAMETOOLONG:
        return u"задовга назва"_s;
    case EIO:
        return u"помилка читання чи запису на диску"_s;
    default:
        break;
    }
    return error > 0 ? QString::fromLocal8Bit(std::strerror(error)) : u"невідома помилка"_s;
}

int lastWriteError()
{
    return errno;
}

int commitWhole(QSaveFile& file)
{
    if (!file.flush())
        return errno;
    // Where syncing is not what the file system does (EINVAL), the bytes are as far as they go.
    if (::fsync(file.handle()) != 0 && (errno == ENOSPC || errno == EDQUOT || errno == EIO))
        return errno;
    if (!file.commit())
        return errno;
    return 0;
}
