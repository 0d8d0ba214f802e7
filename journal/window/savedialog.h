// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

class QFileDialog;
class QWidget;

// The name chosen in a save dialog that adds `suffix` to a name without one and asks before replacing
// a file: Qt's dialog does both for "клас", but a name with a dot of its own ("7.Б") gets no suffix
// from it, so there the suffix is added and the question asked here. Empty when the teacher went back.
QString chosenSaveName(QFileDialog& dialog, const QString& suffix);

class QSaveFile;

// Where a save dialog opens: the documents folder, or the home folder where there is none (a fresh
// account), so that the dialog never starts in a folder that is not there.
QString offeredFolder();

// Why a file could not be written, in the teacher's words, from the system's error number (errno, or
// Windows' own).
QString writeFailure(int error);

// What each system's error numbers come to (savedialog_posix.cpp, savedialog_windows.cpp): one of
// these, told in the teacher's words, or Other, told in the system's own.
enum class WriteProblem {
    DiskFull,
    QuotaUsedUp,
    FileTooLarge,
    NotAllowed,
    ReadOnlyDisk,
    NoFolder,
    NotAFolder,
    IsAFolder,
    NameTooLong,
    DiskError,
    Other
};
WriteProblem writeProblem(int error);
QString systemText(int error);
// The system's error number of the last call that failed on this thread.
int lastWriteError();

// Brings a file written whole to the disk and puts it in place of an earlier one: flushed, synced (a
// network share or a full disk tells of a failure only then; QSaveFile::commit() does not) and
// committed. 0 when done, else the system's error number; the earlier file then stays as it was.
int commitWhole(QSaveFile& file);

// Writes `bytes` as the file `path`, whole or not at all. Empty when written, else why not (writeFailure).
QString saveWhole(const QString& path, const QByteArray& bytes);

// Asks where to save a PDF, offering `offered`. The name gets ".pdf" when the teacher leaves it out, and
// replacing an existing file is asked first. Empty when the teacher cancels.
QString askPdfName(QWidget* parent, const QString& offered);

// Asks where to save a CSV, offering `offered` and both separators (the file may be opened where the
// regional settings differ), the locale's first. The name as askPdfName() gives it, and the separator chosen.
struct TCsvChoice {
    QString name;
    QChar separator;
};
TCsvChoice askCsvName(QWidget* parent, const QString& caption, const QString& offered);
