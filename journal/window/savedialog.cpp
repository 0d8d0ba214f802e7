// SPDX-License-Identifier: GPL-3.0-or-later
#include "savedialog.h"

#include "csvexport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Asks for the name of a file to save and writes files so that a failure leaves the earlier one in
// place. The PDF and CSV questions both end in chosenSaveName(), which settles the suffix and the
// replacing. Writing goes through commitWhole(), whose error number writeFailure() turns into
// words for the teacher.
QString chosenSaveName(QFileDialog& dialog, const QString& suffix)
{
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    QString name = dialog.selectedFiles().constFirst();
    // Case does not matter: "7.PDF" is kept as it is, while "7.Б" becomes "7.Б.pdf".
    if (name.endsWith(u'.' + suffix, Qt::CaseInsensitive))
        return name;
    name += u'.' + suffix;
    // The dialog asked about the name without the suffix, so the longer name may be an existing
    // file nobody has agreed to replace.
    if (QFileInfo::exists(name) &&
        QMessageBox::question(dialog.parentWidget(), dialog.windowTitle(),
                              u"%1 уже є. Замінити?"_s.arg(QDir::toNativeSeparators(name))) != QMessageBox::Yes)
        return {};
    return name;
}

QString offeredFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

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
    // strerror() gives bytes in the system's own encoding; an error of 0 or less has no text to
    // look up.
    return error > 0 ? QString::fromLocal8Bit(std::strerror(error)) : u"невідома помилка"_s;
}

// The order matters: fsync() reaches only what flush() has handed to the system, and commit()
// renames the file into place last. Each failure returns errno at once, before another call can
// change it.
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

QString saveWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return writeFailure(errno);
    // A short write counts as a failure too, so a file cut off midway never reaches commitWhole().
    if (file.write(bytes) != bytes.size())
        return writeFailure(errno); // the unfinished temporary file is removed
    const int error = commitWhole(file);
    return error == 0 ? QString() : writeFailure(error);
}

QString askPdfName(QWidget* parent, const QString& offered)
{
    QFileDialog dialog(parent, u"Зберегти в PDF"_s, QFileInfo(offered).path(), u"Документ PDF (*.pdf)"_s);
    dialog.selectFile(QFileInfo(offered).fileName());
    return chosenSaveName(dialog, u"pdf"_s);
}

TCsvChoice askCsvName(QWidget* parent, const QString& caption, const QString& offered)
{
    const QString semicolon = u"CSV, крапка з комою (*.csv)"_s;
    const QString comma = u"CSV, кома (*.csv)"_s;
    QFileDialog dialog(parent, caption);
    dialog.setNameFilters({semicolon, comma});
    // The locale's separator only preselects a filter; the teacher can still switch to the other.
    dialog.selectNameFilter(csvSeparatorFor(QLocale()) == u';' ? semicolon : comma);
    dialog.setDirectory(QFileInfo(offered).path());
    dialog.selectFile(offered);
    const QString name = chosenSaveName(dialog, u"csv"_s);
    // The filter is read after the dialog has closed, as it carries the separator chosen. After a
    // cancel the separator is still filled in, so callers go by the empty name.
    return {name, dialog.selectedNameFilter() == semicolon ? u';' : u','};
}
