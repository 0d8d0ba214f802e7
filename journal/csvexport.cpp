// SPDX-License-Identifier: GPL-3.0-or-later
#include "csvexport.h"

#include "reporttable.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

QString field(const QString& text)
{
    // Only a comma, a quote or a line break forces quoting; other text goes out as it is.
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString quoted = text;
    // Quotes inside are doubled before the outer pair is put on, so a"b becomes "a""b".
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

// A name a pupil typed is text: a leading = + - or @ would make a spreadsheet run it as a formula.
QString typedText(const QString& text)
{
    // This is applied before field(), so the apostrophe lands inside the quotes: =1,5 becomes
    // "'=1,5".
    const QStringView formulaStarts = u"=+-@";
    return !text.isEmpty() && formulaStarts.contains(text.front()) ? u'\'' + text : text;
}

} // namespace

namespace {

enum class Rows { All, Counted };

// One row per pupil adds how many reports the pupil has.
QByteArray csvOf(const QAbstractItemModel& rows, Rows which)
{
    // The list gives the header its columns and must not be empty, as its first entry is read
    // next.
    const QList<int> columns = TReportTable::exportedColumns(rows);
    const bool classes = columns.first() == TReportTable::Class;
    QStringList lines;
    QStringList header;
    for (const int column : columns)
        header << field(rows.headerData(column, Qt::Horizontal).toString());
    if (which == Rows::Counted)
        header << u"Звітів"_s;
    lines << header.join(u',');
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QModelIndex pupil = rows.index(row, TReportTable::Pupil);
        // The counted report is asked of the Pupil cell, so a pupil whose counted report is not
        // among these rows gets no line.
        if (which == Rows::Counted && !pupil.data(TReportTable::CountedRole).toBool())
            continue;
        const auto text = [&](int column) { return rows.index(row, column).data().toString(); };
        QStringList fields;
        if (classes)
            fields << field(typedText(text(TReportTable::Class)));
        // These fields are listed by hand while the header follows exportedColumns(), so the two
        // orders must be kept the same.
        fields << QStringList{field(typedText(text(TReportTable::Pupil))),
                              text(TReportTable::Correct),
                              text(TReportTable::Wrong),
                              pupil.data(TReportTable::GradeRole).toString(),
                              field(text(TReportTable::Date)),
                              field(text(TReportTable::Time)),
                              field(typedText(text(TReportTable::File)))};
        if (which == Rows::Counted)
            fields << pupil.data(TReportTable::PupilsReportsRole).toString();
        lines << fields.join(u',');
    }
    // join() puts line ends between the lines only, so the last one is added here; with no rows
    // the result is the header line alone.
    return "\xEF\xBB\xBF" + lines.join(u"\r\n"_s).toUtf8() + "\r\n";
}

} // namespace

QByteArray csvOf(const QAbstractItemModel& rows)
{
    return csvOf(rows, Rows::All);
}

QByteArray pupilsCsvOf(const QAbstractItemModel& rows)
{
    return csvOf(rows, Rows::Counted);
}
