// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// The five-line report of one attempt, saved from the results window.
struct TReportFields {
    QString surname;
    QString givenName;
    QString correct; // as the results window shows them
    QString wrong;
    QString date;
    QString time;
};

namespace Report {

// The lines in Windows-1251 (as toWindows1251 writes them), each ended by CR LF.
QByteArray compose(const TReportFields& fields);

// The name the user chose gets ".rtf", even when it already ends in it.
QString fileName(const QString& chosenName);

// Replaces the file in one piece: it ends up either holding all of the bytes or as it was before. In a
// folder where no file can be created but the existing one may be changed, writes over it in place
// (where a failed write may leave it cut off). Throws TQuizError with "Cannot create file <name>" or
// "Stream write error".
void write(const QString& fileName, const QByteArray& bytes);

// Letters composed first (Unicode NFC), U+02BC as the typographic apostrophe, a stress mark (combining
// acute) left out; every other character the code page lacks becomes one "?".
QByteArray toWindows1251(const QString& text);

// A report as it reads back. The pupil is line 1's "S G" as written: where a surname ends and a given
// name begins cannot be told when either may hold spaces.
struct TReadReport {
    QString pupil;
    int correct = 0;
    int wrong = 0;
    QString date; // as written
    QString time;
    QDateTime moment; // what date and time stand for; invalid when they cannot be read (writtenmoment.h)
};

// What a file turned out to be: a report, or why it is not one, in words for the teacher.
struct TReadResult {
    std::optional<TReadReport> report;
    QString reason;
};

// The largest report the program can write (two names of a full line edit each), with room to spare.
inline constexpr qint64 MaxFileSize = 128 * 1024;

// Reads the lines as written here, or re-saved by an editor: Windows-1251 or UTF-8 (with or without a
// byte-order mark) or UTF-16 (with one), lines ended by CR LF, LF or CR.
TReadResult parse(const QByteArray& bytes);

// The file at the path, read without ever blocking and up to MaxFileSize bytes.
TReadResult read(const QString& path);

} // namespace Report
