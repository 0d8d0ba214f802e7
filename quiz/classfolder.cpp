// SPDX-License-Identifier: GPL-3.0-or-later
#include "classfolder.h"

#include "report.h"
#include "systemsettings.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#ifdef Q_OS_WIN
#include <QScopeGuard>
#include <windows.h>
// Qt's switch for asking a file's access list, not only its read-only flag, what may be done with it.
extern Q_CORE_EXPORT int qt_ntfs_permission_lookup;
#else
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

QVariant reportsKey(const QString& key)
{
    return SystemSettings::value(u"reports/"_s + key);
}

// A name as a file system that ignores case and composition (a Windows share) compares it.
QString sameNameKey(const QString& name)
{
    return name.normalized(QString::NormalizationForm_C).toCaseFolded();
}

constexpr QStringView NotAnswering = u"не відповідає";

#ifdef Q_OS_WIN

// Why the folder cannot be written to, or nothing.
QString whyOutOfReach(const QString& folder)
{
    const std::wstring path = QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath()).toStdWString();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        switch (GetLastError()) {
        // A share whose server is gone, or that gave up waiting for it.
        case ERROR_BAD_NETPATH:
        case ERROR_NETNAME_DELETED:
        case ERROR_UNEXP_NET_ERR:
        case ERROR_SEM_TIMEOUT:
        case ERROR_NETWORK_UNREACHABLE:
        case ERROR_HOST_UNREACHABLE:
            return NotAnswering.toString();
        default:
            return u"її немає"_s;
        }
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return u"це не папка"_s;
    // A folder's read-only flag means nothing on Windows: its access list says who may write in it.
    ++qt_ntfs_permission_lookup;
    const auto restoring = qScopeGuard([] { --qt_ntfs_permission_lookup; });
    if (!QFileInfo(folder).isWritable())
        return u"у неї не можна записувати"_s;
    return {};
}

#else

// Why the folder cannot be looked at, from the error of the call that failed.
QString failureReason(int error)
{
    switch (error) {
    case EIO:
        return u"помилка введення-виведення"_s;
    // A share whose server is gone, or that gave up waiting for it.
    case ETIMEDOUT:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ECONNABORTED:
    case ECONNRESET:
    case ESTALE:
        return NotAnswering.toString();
    default:
        return u"її немає"_s;
    }
}

// Why the folder cannot be written to, or nothing.
QString whyOutOfReach(const QString& folder)
{
    const QByteArray path = QFile::encodeName(QFileInfo(folder).absoluteFilePath());
    struct stat status;
    if (::stat(path.constData(), &status) != 0)
        return failureReason(errno);
    if (!S_ISDIR(status.st_mode))
        return u"це не папка"_s;
    // access() and not the permission bits: it knows root's rights and a file system mounted read-only.
    if (::access(path.constData(), W_OK | X_OK) != 0)
        return errno == EACCES || errno == EROFS || errno == EPERM ? u"у неї не можна записувати"_s
                                                                   : failureReason(errno);
    return {};
}

#endif

QString outOfReachText(const QString& folder, const QString& why)
{
    return u"Папка для звітів класу %1 недоступна: %2. Покличте, будь ласка, вчителя."_s.arg(
        QDir::toNativeSeparators(folder), why);
}

} // namespace

namespace ClassFolder {

QString path()
{
    return reportsKey(u"folder"_s).toString().trimmed();
}

bool autosave()
{
    return reportsKey(u"autosave"_s).toBool();
}

QString outOfReach(const QString& folder)
{
    const QString why = whyOutOfReach(folder);
    return why.isEmpty() ? QString() : outOfReachText(folder, why);
}

QString notAnswering(const QString& folder)
{
    return outOfReachText(folder, NotAnswering.toString());
}

QString offeredName(const QString& folder, const QString& surname, const QString& givenName)
{
    QString name = Texts::pupil(Texts::singleLine(surname), Texts::singleLine(givenName));
    name.replace(u'/', u'-');
    const QDir dir(folder);
    QSet<QString> taken;
    for (const QString& entry :
         dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        taken.insert(sameNameKey(entry));
    // The name itself is taken too when a folder has it: Enter in the dialog would open that folder.
    const auto isFree = [&](const QString& candidate) {
        return !taken.contains(sameNameKey(Report::fileName(candidate))) &&
               !taken.contains(sameNameKey(candidate));
    };
    QString candidate = name;
    for (int n = 2; !isFree(candidate); ++n)
        candidate = name + u' ' + QString::number(n);
    return dir.filePath(candidate);
}

} // namespace ClassFolder
