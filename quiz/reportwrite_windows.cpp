// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a report on Windows: the bytes go to a file of their own beside the report, reach the disk,
// and are moved over the report's name in one step (MoveFileEx), which replaces a link there and never
// writes through it.
#include "report.h"

#include "quizerror.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryFile>

#include <io.h>
#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

QString cannotCreate(const QString& fileName)
{
    return u"Cannot create file "_s + fileName;
}

std::wstring native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

} // namespace

namespace Report {

void write(const QString& fileName, const QByteArray& bytes)
{
    // A report made read-only stays as it is.
    const QFileInfo existing(fileName);
    if (existing.isFile() && !existing.isSymLink() && !existing.isWritable())
        throw TQuizError(cannotCreate(fileName));
    QSaveFile file(fileName);
    // Where the folder lets a pupil change a report but not create files beside it.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw TQuizError(cannotCreate(fileName));
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw TQuizError(u"Stream write error"_s);
}

// Unfinished, the file is named "<name>.XXXXXX", as the journal expects of an unfinished save.
bool writeNew(const QString& fileName, const QByteArray& bytes)
{
    QString temporary;
    {
        QTemporaryFile file(fileName + u".XXXXXX"_s);
        if (!file.open())
            throw TQuizError(cannotCreate(fileName));
        const auto disk = HANDLE(_get_osfhandle(file.handle()));
        if (file.write(bytes) != bytes.size() || !file.flush() || !FlushFileBuffers(disk))
            throw TQuizError(u"Stream write error"_s);
        file.setAutoRemove(false); // placed or removed by name from here on
        temporary = file.fileName();
    } // A temporary file is closed only as it goes, and Windows moves no file that is open.
    auto removing = qScopeGuard([&] { QFile::remove(temporary); });
    // Without MOVEFILE_REPLACE_EXISTING the move refuses a name that is taken, in the same step.
    if (MoveFileExW(native(temporary).c_str(), native(fileName).c_str(), MOVEFILE_WRITE_THROUGH)) {
        removing.dismiss();
        return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return false;
    throw TQuizError(cannotCreate(fileName));
}

} // namespace Report
