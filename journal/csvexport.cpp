// SPDX-License-Identifier: GPL-3.0-or-later
#include "csvexport.h"

#include "reporttable.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

QString field(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

// A name a pupil typed is text: a leading = + - or @ would make a spreadsheet run it as a formula.
QString typedText(const QString& text)
{
    const QStringView formulaStarts = u"=+-@";
    return !text.isEmpty() && formulaStarts.contains(text.front()) ? u'\'' + text : text;
}

} // namespace

QByteArray csvOf(const QAbstractItemModel& rows)
{
    QStringList lines;
    QStringList header;
    for (int column = 0; column < TReportTable::ColumnCount; ++column)
        header << field(rows.headerData(column, Qt::Horizontal).toString());
    lines << header.join(u',');
    for (int row = 0; row < rows.rowCount(); ++row) {
        const auto text = [&](int column) { return rows.index(row, column).data().toString(); };
        lines << QStringList{field(typedText(text(TReportTable::Pupil))),
                             text(TReportTable::Correct),
                             text(TReportTable::Wrong),
                             rows.index(row, 0).data(TReportTable::GradeRole).toString(),
                             field(text(TReportTable::Date)),
                             field(text(TReportTable::Time)),
                             field(typedText(text(TReportTable::File)))}
                     .join(u',');
    }
    return "\xEF\xBB\xBF" + lines.join(u"\r\n"_s).toUtf8() + "\r\n";
}
