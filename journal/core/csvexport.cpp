// SPDX-License-Identifier: GPL-3.0-or-later
#include "csvexport.h"

#include "missingpupils.h"
#include "reporttable.h"

#include <QAbstractItemModel>
#include <QLocale>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

QString field(const QString& text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

// A number stays a number; any text may be a pupil's, so it is kept from running as a formula.
QString cell(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toString();
    default:
        break;
    }
    const QString text = value.toString();
    return startsAFormula(text) ? u'\'' + text : text;
}

} // namespace

QList<int> reportColumns(const QAbstractItemModel& rows)
{
    QList<int> columns;
    for (int row = 0; row < rows.rowCount() && columns.isEmpty(); ++row)
        if (!rows.index(row, TReportTable::Class).data().toString().isEmpty())
            columns << TReportTable::Class;
    // The computer a report came from is a column only where some report came over the network.
    bool sent = false;
    for (int row = 0; row < rows.rowCount() && !sent; ++row)
        sent = !rows.index(row, TReportTable::Machine).data().toString().isEmpty();
    for (int column = 0; column < TReportTable::ColumnCount; ++column)
        if (column != TReportTable::Class && (column != TReportTable::Machine || sent))
            columns << column;
    return columns;
}

bool startsAFormula(const QString& text)
{
    const QStringView formulaStarts = u"=+-@\t\r\n";
    return !text.isEmpty() && formulaStarts.contains(text.front());
}

QChar csvSeparatorFor(const QLocale& locale)
{
    return locale.decimalPoint() == u","_s ? u';' : u',';
}

namespace {

enum class Rows { All, Counted };

// One row per pupil adds how many reports the pupil has.
QByteArray csvOf(const QAbstractItemModel& rows, QChar separator, const QList<int>& columns, Rows which)
{
    QStringList lines;
    QStringList cells;
    for (const int column : columns)
        cells << field(cell(rows.headerData(column, Qt::Horizontal)), separator);
    if (which == Rows::Counted)
        cells << u"Звітів"_s;
    lines << cells.join(separator);
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QModelIndex pupil = rows.index(row, TReportTable::Pupil);
        // A pupil of the class list with no report is a row too: the teacher copies every pupil.
        if (which == Rows::Counted && !pupil.data(TReportTable::CountedRole).toBool() &&
            !pupil.data(TMissingPupils::MissingRole).toBool())
            continue;
        cells.clear();
        for (const int column : columns) {
            const QModelIndex index = rows.index(row, column);
            const QVariant exported = index.data(TReportTable::ExportRole);
            cells << field(cell(exported.isValid() ? exported : index.data()), separator);
        }
        if (which == Rows::Counted)
            cells << cell(pupil.data(TReportTable::PupilsReportsRole));
        lines << cells.join(separator);
    }
    return "\xEF\xBB\xBF" + lines.join(u"\r\n"_s).toUtf8() + "\r\n";
}

} // namespace

QByteArray csvOf(const QAbstractItemModel& rows, QChar separator)
{
    QList<int> columns;
    for (int column = 0; column < rows.columnCount(); ++column)
        columns << column;
    return csvOf(rows, separator, columns, Rows::All);
}

QByteArray reportsCsvOf(const QAbstractItemModel& rows, QChar separator)
{
    return csvOf(rows, separator, reportColumns(rows), Rows::All);
}

QByteArray pupilsCsvOf(const QAbstractItemModel& rows, QChar separator)
{
    return csvOf(rows, separator, reportColumns(rows), Rows::Counted);
}
