// SPDX-License-Identifier: GPL-3.0-or-later
#include "printout.h"

#include "gradechart.h"
#include "reporttable.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

using namespace Qt::StringLiterals;

namespace {

constexpr int ChartObject = QTextFormat::UserObject + 1;
constexpr int CountsProperty = QTextFormat::UserProperty + 1;

// Draws the chart where the document holds its placeholder character.
class ChartInText : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override { return {520, 200}; }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                    const QTextFormat& format) override
    {
        const QVariantList list = format.property(CountsProperty).toList();
        TGradeChart::Counts counts{};
        for (int grade = 0; grade < int(counts.size()) && grade < list.size(); ++grade)
            counts[grade] = list[grade].toInt();
        TGradeChart::paint(*painter, rect, counts, document->defaultFont(), Qt::black);
    }
};

} // namespace

std::unique_ptr<QTextDocument> printout(const QString& folder, const QAbstractItemModel& rows,
                                        const TClassSummary& summary)
{
    auto document = std::make_unique<QTextDocument>();
    document->documentLayout()->registerHandler(ChartObject, new ChartInText(document.get()));
    QTextCursor cursor(document.get());

    QTextCharFormat heading;
    heading.setFontPointSize(16);
    heading.setFontWeight(QFont::Bold);
    cursor.insertText(u"Журнал результатів"_s, heading);
    cursor.insertBlock();
    const QLocale ukrainian(QLocale::Ukrainian, QLocale::Ukraine);
    cursor.insertText(folder + u"\n"_s +
                          ukrainian.toString(QDateTime::currentDateTime(), QLocale::ShortFormat) + u"\n"_s +
                          summary.text(),
                      QTextCharFormat());
    cursor.insertBlock();

    QTextCharFormat chart;
    chart.setObjectType(ChartObject);
    QVariantList counts;
    for (const int count : summary.pupilsPerGrade)
        counts << count;
    chart.setProperty(CountsProperty, counts);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), chart);
    cursor.insertBlock();

    QTextTableFormat tableFormat;
    tableFormat.setHeaderRowCount(1);
    tableFormat.setCellPadding(3);
    tableFormat.setCellSpacing(0);
    tableFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tableFormat.setBorderCollapse(true);
    const QList<int> columns = TReportTable::exportedColumns(rows);
    QTextTable* table = cursor.insertTable(rows.rowCount() + 1, int(columns.size()), tableFormat);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (int at = 0; at < columns.size(); ++at)
        table->cellAt(0, at).firstCursorPosition().insertText(
            rows.headerData(columns[at], Qt::Horizontal).toString(), bold);
    for (int row = 0; row < rows.rowCount(); ++row)
        for (int at = 0; at < columns.size(); ++at)
            table->cellAt(row + 1, at)
                .firstCursorPosition()
                .insertText(rows.index(row, columns[at]).data().toString());
    return document;
}

#include "printout.moc"
