// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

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

} // namespace Report
