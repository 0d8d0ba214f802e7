// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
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

class TFoundFile;

namespace Report {

// The lines in Windows-1251 (as toWindows1251 writes them), each ended by CR LF.
QByteArray compose(const TReportFields& fields);

// The name the user chose gets ".rtf", even when it already ends in it.
QString fileName(const QString& chosenName);

// Replaces the file in one piece: it ends up either holding all of the bytes or as it was before. What
// is replaced is the name: a link, a fifo or a device under it gives way to the report, and what a link
// points to stays as it was. In a folder where no file can be created but the existing report may be
// changed, writes over it in place (where a failed write may leave it cut off); there only a regular
// file is written. Throws TQuizError with "Cannot create file <name>" or "Stream write error".
void write(const QString& fileName, const QByteArray& bytes);

// Creates the file whole, or leaves nothing behind; false, and nothing written, when the name is taken
// by then, even by a file another machine saved a moment ago. Throws as write() does.
bool writeNew(const QString& fileName, const QByteArray& bytes);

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
    QList<QDateTime> readings; // every moment they can stand for, the likeliest first
    QString dateNote;          // why the date and time are marked in the journal; empty when they are not
    bool dateDoubtful = false; // dated after its file was written, or in the future: never a pupil's newest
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
// The text of any file as parse() reads it: RTF, UTF-8, UTF-16 behind a byte-order mark or Windows-1251.
QString decodedText(QByteArrayView bytes);

// The file at the path, read without ever blocking and up to MaxFileSize bytes, its date and time
// settled against the file's modification time.
TReadResult read(const QString& path);
// The same of a file already found (and looked at) by its path.
TReadResult read(const TFoundFile& file);

// Chooses among the readings of the date and time the one nearest to the file's time (a report is written
// just before its file), never one after it, and marks what cannot be trusted: a date that cannot be
// read (the report then stands by the file's time), day and month or AM and PM that could be swapped,
// and a date after the file's time or in the future. A file time in the future is not trusted either.
void settle(TReadReport& report, const QDateTime& fileTime, const QDateTime& now);

// The five lines of a report as they were read, each ended by CR LF: the report to save again in
// another encoding.
QString text(const TReadReport& report);

// Why a file is not read as a report by its name alone, or nothing when it is to be read: only names
// ending in .rtf (in any case) are reports; a save's temporary file left behind ("<name>.rtf.XXXXXX")
// is an unfinished save.
std::optional<QString> notAReportByName(QStringView fileName);

} // namespace Report
