// SPDX-License-Identifier: GPL-3.0-or-later
#include "csvexport.h"

#include "reporttable.h"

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

bool startsAFormula(const QString& text)
{
    const QStringView formulaStarts = u"=+-@\t\r\n";
    return !text.isEmpty() && formulaStarts.contains(text.front());
}

QChar csvSeparatorFor(const QLocale& locale)
{
    return locale.decimalPoint() == u","_s ? u';' : u',';
}

QByteArray csvOf(const QAbstractItemModel& rows, QChar separator)
{
    QStringList lines;
    QStringList cells;
    const int columns = rows.columnCount();
    for (int column = 0; column < columns; ++column)
        cells << field(cell(rows.headerData(column, Qt::Horizontal)), separator);
    lines << cells.join(separator);
    for (int row = 0; row < rows.rowCount(); ++row) {
        cells.clear();
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = rows.index(row, column);
            const QVariant exported = index.data(TReportTable::ExportRole);
            cells << field(cell(exported.isValid() ? exported : index.data()), separator);
        }
        lines << cells.join(separator);
    }
    return "\xEF\xBB\xBF" + lines.join(u"\r\n"_s).toUtf8() + "\r\n";
}
