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

using namespace Qt::StringLiterals;

// Asks the teacher where to save and writes the file, telling failures in the teacher's words.
// Both ask functions set up a dialog and leave it to chosenSaveName(), which runs it; an empty
// name means nothing is to be saved. saveWhole() then writes through a QSaveFile and
// commitWhole(), and turns an error number into text with writeFailure(), where an empty text
// means success. That number has to be fetched straight after the call that failed, before another
// call can change it.
QString chosenSaveName(QFileDialog& dialog, const QString& suffix)
{
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    QString name = dialog.selectedFiles().constFirst();
    if (name.endsWith(u'.' + suffix, Qt::CaseInsensitive))
        return name;
    name += u'.' + suffix;
    if (QFileInfo::exists(name) &&
        QMessageBox::question(dialog.parentWidget(), dialog.windowTitle(),
                              u"%1 уже є. Замінити?"_s.arg(QDir::toNativeSeparators(name))) !=
            QMessageBox::Yes)
        return {};
    return name;
}

QString offeredFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system names a documents folder whether or not it exists, so the folder itself is looked
    // for.
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString writeFailure(int error)
{
    switch (writeProblem(error)) {
    case WriteProblem::DiskFull:
        return u"на диску немає місця"_s;
    case WriteProblem::QuotaUsedUp:
        return u"вичерпано ваше місце на диску"_s;
    case WriteProblem::FileTooLarge:
        return u"файл завеликий для цього диска"_s;
    case WriteProblem::NotAllowed:
        return u"немає дозволу на запис"_s;
    case WriteProblem::ReadOnlyDisk:
        return u"диск лише для читання"_s;
    case WriteProblem::NoFolder:
        return u"такої папки немає"_s;
    case WriteProblem::NotAFolder:
        return u"у шляху не папка, а файл"_s;
    case WriteProblem::IsAFolder:
        return u"це папка"_s;
    case WriteProblem::NameTooLong:
        return u"задовга назва"_s;
    case WriteProblem::DiskError:
        return u"помилка читання чи запису на диску"_s;
    case WriteProblem::Other:
        // With no default in the switch, a compiler can point out a WriteProblem added later
        // without a text.
        break;
    }
    // A number of 0 names no error, and the system's text for it could read like a success.
    return error > 0 ? systemText(error) : u"невідома помилка"_s;
}

QString saveWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return writeFailure(lastWriteError());
    // A short write counts as a failure too. The number is read before `file` is destroyed at the
    // return, so its cleaning up cannot change it.
    if (file.write(bytes) != bytes.size())
        return writeFailure(lastWriteError()); // the unfinished temporary file is removed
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
    dialog.selectNameFilter(csvSeparatorFor(QLocale()) == u';' ? semicolon : comma);
    dialog.setDirectory(QFileInfo(offered).path());
    dialog.selectFile(offered);
    const QString name = chosenSaveName(dialog, u"csv"_s);
    // The filter is read only after the dialog has run, and told by its text, so the two filter
    // texts must differ. A separator comes back even with an empty name: look at the name first.
    return {name, dialog.selectedNameFilter() == semicolon ? u';' : u','};
}
