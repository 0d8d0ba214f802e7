// SPDX-License-Identifier: GPL-3.0-or-later
#include "printpages.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// Sizes on paper.
constexpr qreal BodyPoints = 10;
constexpr qreal HeadingPoints = 16;
constexpr qreal ChartWidthMm = 160;
constexpr qreal ChartHeightMm = 65;
constexpr qreal LineEms = 1.25; // a line of text, more than any font's own; the same at every resolution
constexpr qreal RowLines = 1.5; // a row's height in lines of text
constexpr qreal PaddingMm = 1.5;
constexpr qreal RuleMm = 0.2;
constexpr qreal ClosingLines = 3; // each closing line, with room to sign above it
constexpr qreal NarrowestMm = 12; // the yielding column keeps at least this much

const QColor HeaderFill(0xE0, 0xE0, 0xE0);
const QColor StripeFill(0xF2, 0xF2, 0xF2);
const QColor Rule(0x80, 0x80, 0x80);

QFont sized(qreal points, bool bold)
{
    QFont font;
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Rows have one fixed height, so a text with a line break must still be drawn as one line.
constexpr auto CellFlags = Qt::AlignVCenter | Qt::TextSingleLine;

} // namespace

// The whole layout is settled here, in an order that matters: vertical sizes, column widths, rows
// per page, and last the closing lines, whose place depends on all of these. The paint methods
// only read the results. The printout is held by reference and must outlive this object.
TPrintPages::TPrintPages(const TPrintout& printout, const QPaintDevice& device)
    : out(printout), body(sized(BodyPoints, false)), bold(sized(BodyPoints, true)),
      heading(sized(HeadingPoints, true)), page(0, 0, device.width(), device.height()),
      mm(device.logicalDpiY() / 25.4)
{
    // Measured for the device itself, so that widths come out in its units and not the screen's.
    const QFontMetricsF bodyMetrics(body, &device);
    const QFontMetricsF boldMetrics(bold, &device);
    const qreal point = device.logicalDpiY() / 72.0;
    line = BodyPoints * LineEms * point;
    rowHeight = line * RowLines;
    padding = PaddingMm * mm;

    titleHeight = HeadingPoints * LineEms * point;
    // In points, the title takes 20 and the lines below start at 26; with three lines of 12.5 and
    // half a line of space, the chart's title starts at 69.75.
    chartTitleTop = titleHeight * 1.3 + line * (out.lines.size() + 0.5);
    if (out.withChart) {
        chart =
            QRectF(0, chartTitleTop + line, std::min(ChartWidthMm * mm, page.width()), ChartHeightMm * mm);
        firstTableTop = chart.bottom() + line;
    } else {
        firstTableTop = chartTitleTop;
    }
    // The strip of one and a half lines below this is kept for the page number.
    tableBottom = page.height() - line * 1.5;

    // Each column as wide as its widest text; the rows of the table are measured once here.
    const qsizetype columns = out.header.size();
    widths.resize(columns);
    for (qsizetype column = 0; column < columns; ++column)
        widths[column] = boldMetrics.horizontalAdvance(out.header[column]);
    // Dates, times, counts and names repeat down a column: each text is measured once.
    std::array<QHash<QString, qreal>, 2> measured;
    for (const TPrintout::Row& row : out.rows) {
        // One cache for each weight, indexed by the bool, since the same text has a different
        // width in bold.
        QHash<QString, qreal>& known = measured[row.bold];
        // A row may have fewer cells than the header; cells beyond the header's columns are
        // ignored, here and in paintRow().
        for (qsizetype column = 0; column < columns && column < row.cells.size(); ++column) {
            const QString& text = row.cells[column];
            auto width = known.constFind(text);
            if (width == known.constEnd())
                width = known.insert(text, (row.bold ? boldMetrics : bodyMetrics).horizontalAdvance(text));
            widths[column] = std::max(widths[column], *width);
        }
    }
    // Rounded up, so that a text exactly as wide as its column is not cut for a fraction of a
    // unit.
    for (qreal& width : widths)
        width = std::ceil(width + 2 * padding);
    // The widths before any narrowing, compared below to find the columns that lost room.
    const QList<qreal> natural = widths;

    // Too wide: the yielding column gives up its width first, then every column in proportion.
    qreal total = std::accumulate(widths.begin(), widths.end(), qreal(0));
    // With a total of 1000 on a page 800 wide, a yielding column of 300 shrinks to 100. If its
    // minimum were 120, the total would stay at 820 and the step below would scale every column by
    // 800/820.
    if (out.yielding >= 0 && out.yielding < columns) {
        qreal& yielding = widths[out.yielding];
        if (total > page.width())
            yielding = std::max(NarrowestMm * mm, yielding - (total - page.width()));
        else
            yielding += page.width() - total; // the table fills the width of the page
        total = std::accumulate(widths.begin(), widths.end(), qreal(0));
    }
    if (total > page.width())
        for (qreal& width : widths)
            width = std::floor(width * page.width() / total);
    // A column that kept its full width needs no measuring or eliding when painted.
    for (qsizetype column = 0; column < columns; ++column)
        fits << (natural[column] <= widths[column]);

    // Whole rows on each page, under the header row.
    const auto rowsIn = [&](qreal top) {
        // One row height is taken off for the header row. The result can be negative where the
        // chart leaves too little room, hence the lower bounds below.
        return int(std::floor((tableBottom - top - rowHeight) / rowHeight));
    };
    rowsOnFirst = std::max(0, rowsIn(firstTableTop));
    // At least one, because the page count and pageOf() divide by it.
    rowsPerPage = std::max(1, rowsIn(0));
    const qsizetype rest = std::max<qsizetype>(0, out.rows.size() - rowsOnFirst);
    // Rounded up: with 20 rows on the first page and 34 on each later one, 60 rows leave 40, which
    // need two more pages, three in all.
    pages = 1 + int((rest + rowsPerPage - 1) / rowsPerPage);

    // The closing lines under the last row, or on a page of their own where they would not fit.
    if (!out.closing.isEmpty()) {
        const qreal height = line * ClosingLines * out.closing.size();
        // rowRect() relies on the widths and the rows per page set above. Its result is relative
        // to the last row's own page, which is the last page so far.
        const qreal top =
            out.rows.isEmpty() ? headerRect(0).bottom() : rowRect(int(out.rows.size()) - 1).bottom();
        closing = QRectF(0, top + line, page.width(), height);
        if (closing.bottom() > tableBottom) {
            closing.moveTop(0);
            ++pages;
        }
    }
}

qreal TPrintPages::tableTop(int page) const
{
    return page == 0 ? firstTableTop : 0;
}

int TPrintPages::firstRow(int page) const
{
    // For the extra page that holds only closing lines this gives a row at or past the end, so
    // paintPage() draws no table there.
    return page == 0 ? 0 : rowsOnFirst + (page - 1) * rowsPerPage;
}

QRectF TPrintPages::headerRect(int page) const
{
    return {0, tableTop(page), std::accumulate(widths.begin(), widths.end(), qreal(0)), rowHeight};
}

int TPrintPages::pageOf(int row) const
{
    return row < rowsOnFirst ? 0 : 1 + (row - rowsOnFirst) / rowsPerPage;
}

QRectF TPrintPages::rowRect(int row) const
{
    const int on = pageOf(row);
    // With 20 rows on the first page and 34 on later ones, row 25 is on page 1, whose first row is
    // 20, so it lies six row heights below the top of the header.
    return headerRect(on).translated(0, rowHeight * (1 + row - firstRow(on)));
}

void TPrintPages::paintPage(QPainter& painter, int number) const
{
    painter.save();
    painter.setPen(Qt::black);
    if (number == 0)
        paintHeading(painter);

    const int first = firstRow(number);
    const int last = std::min<int>(int(out.rows.size()), first + (number == 0 ? rowsOnFirst : rowsPerPage));
    // An empty printout still shows its header row on the first page. A first page with no room
    // for rows gets no header either.
    if (first < last || (number == 0 && out.rows.isEmpty()))
        paintTable(painter, number, first, last);
    if (number == pages - 1)
        for (qsizetype i = 0; i < out.closing.size(); ++i)
            painter.drawText(
                QRectF(0, closing.top() + line * ClosingLines * i, page.width(), line * ClosingLines),
                Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, out.closing[i]);

    painter.setFont(body);
    painter.drawText(QRectF(0, tableBottom, page.width(), page.height() - tableBottom),
                     Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
                     u"Сторінка %1 з %2"_s.arg(number + 1).arg(pages));
    painter.restore();
}

// Paints rows from first up to, but not including, last. Fills go down before the texts, and the
// frame is drawn over both.
void TPrintPages::paintTable(QPainter& painter, int number, int first, int last) const
{
    const QRectF header = headerRect(number);
    painter.fillRect(header, HeaderFill);
    paintRow(painter, header, out.header, true);
    for (int row = first; row < last; ++row) {
        const QRectF rect = rowRect(row);
        // Counted from the page's first row, so each page starts with an unshaded row.
        if ((row - first) % 2 == 1)
            painter.fillRect(rect, StripeFill);
        painter.setFont(out.rows[row].bold ? bold : body);
        paintRow(painter, rect, out.rows[row].cells, false);
    }
    const QRectF table(header.topLeft(),
                       QPointF(header.right(), header.bottom() + rowHeight * (last - first)));
    painter.setPen(QPen(Rule, RuleMm * mm));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(table);
    painter.drawLine(header.bottomLeft(), header.bottomRight());
    // Texts are drawn with the pen too: the closing lines and page number that follow must not
    // come out in the rule's grey.
    painter.setPen(Qt::black);
}

void TPrintPages::paintHeading(QPainter& painter) const
{
    const auto flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    painter.setFont(heading);
    painter.drawText(QRectF(0, 0, page.width(), titleHeight), flags, out.title);
    painter.setFont(body);
    const QFontMetricsF metrics(body, painter.device());
    qreal y = titleHeight * 1.3;
    for (const QString& text : out.lines) {
        painter.drawText(QRectF(0, y, page.width(), line), flags,
                         metrics.elidedText(text, Qt::ElideMiddle, page.width()));
        y += line;
    }
    if (out.withChart) {
        painter.drawText(QRectF(0, chartTitleTop, page.width(), line), flags, out.chartTitle);
        TGradeChart::paint(painter, chart, out.counts, body, Qt::black);
    }
}

// For a body row the caller must have set the font already, as both the measuring and the drawing
// use the painter's current one.
void TPrintPages::paintRow(QPainter& painter, const QRectF& rect, const QStringList& cells, bool header) const
{
    if (header)
        painter.setFont(bold);
    const QFontMetricsF metrics(painter.font(), painter.device());
    qreal x = rect.left();
    for (qsizetype column = 0; column < widths.size() && column < cells.size(); ++column) {
        const QRectF cell(x + padding, rect.top(), widths[column] - 2 * padding, rect.height());
        x += widths[column];
        const QString& text = cells[column];
        // In a narrowed column the shorter texts may still fit, so each is measured and only those
        // too wide are elided.
        const bool elide = !fits[column] && metrics.horizontalAdvance(text) > cell.width();
        painter.drawText(cell,
                         CellFlags | (header ? Qt::AlignLeft : out.alignments.value(column, Qt::AlignLeft)),
                         elide ? metrics.elidedText(text, Qt::ElideMiddle, cell.width()) : text);
    }
}
