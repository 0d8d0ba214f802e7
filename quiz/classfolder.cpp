// SPDX-License-Identifier: GPL-3.0-or-later
#include "classfolder.h"

#include "report.h"
#include "systemsettings.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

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
    const QByteArray path = QFile::encodeName(QFileInfo(folder).absoluteFilePath());
    struct stat status;
    QString why;
    if (::stat(path.constData(), &status) != 0)
        why = failureReason(errno);
    else if (!S_ISDIR(status.st_mode))
        why = u"це не папка"_s;
    // access() and not the permission bits: it knows root's rights and a file system mounted read-only.
    else if (::access(path.constData(), W_OK | X_OK) != 0)
        why = errno == EACCES || errno == EROFS || errno == EPERM ? u"у неї не можна записувати"_s
                                                                  : failureReason(errno);
    else
        return {};
    return outOfReachText(folder, why);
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
