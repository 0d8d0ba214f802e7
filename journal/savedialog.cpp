// SPDX-License-Identifier: GPL-3.0-or-later
#include "savedialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

using namespace Qt::StringLiterals;

// Runs the dialog and settles the final path. A suffix added here makes a path the dialog has not
// asked about, so its existence is checked again, and an answer other than Yes gives an empty
// string.
QString chosenSaveName(QFileDialog& dialog, const QString& suffix)
{
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    QString name = dialog.selectedFiles().constFirst();
    // Case is ignored, so "клас.CSV" does not become "клас.CSV.csv".
    if (name.endsWith(u'.' + suffix, Qt::CaseInsensitive))
        return name;
    name += u'.' + suffix;
    if (QFileInfo::exists(name) &&
        QMessageBox::question(dialog.parentWidget(), dialog.windowTitle(),
                              u"%1 уже є. Замінити?"_s.arg(QDir::toNativeSeparators(name))) != QMessageBox::Yes)
        return {};
    return name;
}
