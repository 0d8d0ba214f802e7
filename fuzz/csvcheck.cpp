// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV export of any rows: it reads back, strictly as RFC 4180 says, to the very cells of the model
// (a text that could start a formula with its apostrophe before it), and no cell can start a formula.
//
// The input: byte 0 gives the columns (1 to 8) and the separator (bit 7: ";"), the rest is UTF-8 cut
// at 0x1F into cells, row after row, the first row the header. A cell "#<digits>" is a number.
#include "checks.h"

#include "csvexport.h"
#include "csvreading.h"

#include <QAbstractTableModel>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

class Rows : public QAbstractTableModel
{
public:
    Rows(int columns, QStringList header, QVariantList cells)
        : columns(columns), header(std::move(header)), cells(std::move(cells))
    {
    }
    int rowCount(const QModelIndex& = {}) const override { return int(cells.size()) / columns; }
    int columnCount(const QModelIndex& = {}) const override { return columns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? cells.value(index.row() * columns + index.column()) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(header.value(section)) : QVariant();
    }

    const int columns;
    const QStringList header;
    const QVariantList cells;
};

QVariant cellOf(const QString& text)
{
    bool number = false;
    const int value = text.startsWith(u'#') ? text.mid(1).toInt(&number) : 0;
    return number ? QVariant(value) : QVariant(text);
}

// What a cell must read back as.
QString expected(const QVariant& cell)
{
    if (cell.typeId() == QMetaType::Int)
        return QString::number(cell.toInt());
    return startsAFormula(cell.toString()) ? u'\'' + cell.toString() : cell.toString();
}

} // namespace

QString checkCsvExport(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    const auto first = uchar(bytes[0]);
    const int columns = first % 8 + 1;
    const QChar separator = first & 0x80 ? u';' : u',';
    const QStringList parts = QString::fromUtf8(bytes.sliced(1)).split(QChar(0x1F));
    QStringList header = parts.mid(0, columns);
    while (header.size() < columns)
        header << QString();
    QVariantList cells;
    for (qsizetype i = columns; i + columns <= parts.size(); ++i)
        cells << cellOf(parts[i]);
    const Rows rows(columns, header, cells);

    const auto records = readCsv(csvOf(rows, separator), separator);
    if (!records)
        return u"not RFC 4180"_s;
    if (records->size() != 1 + rows.rowCount())
        return u"%1 records for %2 rows"_s.arg(records->size()).arg(rows.rowCount());
    for (int row = 0; row < records->size(); ++row) {
        const QStringList& record = records->at(row);
        if (record.size() != columns)
            return u"record %1: %2 fields for %3 columns"_s.arg(row).arg(record.size()).arg(columns);
        for (int column = 0; column < columns; ++column) {
            const QVariant cell = row == 0 ? QVariant(header[column]) : cells[(row - 1) * columns + column];
            if (record[column] != expected(cell))
                return u"record %1, field %2 reads back as %3"_s.arg(row).arg(column).arg(record[column]);
            // A number may be negative: "-3" is a number to a spreadsheet, not a formula.
            if (startsAFormula(record[column]) && cell.typeId() != QMetaType::Int)
                return u"record %1, field %2 starts a formula: %3"_s.arg(row).arg(column).arg(record[column]);
        }
    }
    return {};
}
