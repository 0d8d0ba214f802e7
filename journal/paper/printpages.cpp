// SPDX-License-Identifier: GPL-3.0-or-later
#include "printpages.h"

#include "gradechartpainting.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QSet>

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

// For cells kept on one line; a wrapped cell is painted with flags of its own in paintRow().
constexpr auto CellFlags = Qt::AlignVCenter | Qt::TextSingleLine;

} // namespace

// Does the whole layout once; painting only reads it. The order matters: both layout steps need
// the page, line and padding set here, and layOutRows() also needs the column widths and fits that
// layOutColumns() leaves.
TPrintPages::TPrintPages(const TPrintout& printout, const QPaintDevice& device)
    : out(printout), body(sized(BodyPoints, false)), bold(sized(BodyPoints, true)),
      heading(sized(HeadingPoints, true)), mm(device.logicalDpiY() / 25.4)
{
    // In whole millimetres where the device's pixels round them up, so that the pages break alike at
    // every resolution.
    page = QRectF(0, 0, std::min<qreal>(device.width(), device.widthMM() * mm),
                  std::min<qreal>(device.height(), device.heightMM() * mm));
    const QFontMetricsF bodyMetrics(body, &device);
    const QFontMetricsF boldMetrics(bold, &device);
    // A point is 1/72 inch: at 600 dots per inch it is 8.33 pixels, a line of body text is 10 ×
    // 1.25 × 8.33 = 104 pixels and a row of the table 156.
    const qreal point = device.logicalDpiY() / 72.0;
    line = BodyPoints * LineEms * point;
    rowHeight = line * RowLines;
    padding = PaddingMm * mm;

    titleHeight = HeadingPoints * LineEms * point;
    // Must agree with paintHeading(), which starts the lines under the title at the same 1.3 title
    // heights. The half line is the gap after the last of them.
    chartTitleTop = titleHeight * 1.3 + line * (out.lines.size() + 0.5);
    if (out.withChart) {
        chart =
            QRectF(0, chartTitleTop + line, std::min(ChartWidthMm * mm, page.width()), ChartHeightMm * mm);
        firstTableTop = chart.bottom() + line;
    } else {
        // Without a chart the table moves up to where the chart's title would stand.
        firstTableTop = chartTitleTop;
    }
    // The line and a half below is kept for the page number.
    tableBottom = page.height() - line * 1.5;

    layOutColumns(bodyMetrics, boldMetrics);
    layOutRows(bodyMetrics, boldMetrics);
}

// Starts from the natural widths and narrows in steps, each taking no more than the excess still
// left. What a column gave up decides how its cells are painted, which `fits` records.
void TPrintPages::layOutColumns(const QFontMetricsF& bodyMetrics, const QFontMetricsF& boldMetrics)
{
    // Each column as wide as its widest text; the rows of the table are measured once here.
    const qsizetype columns = out.header.size();
    widths.resize(columns);
    for (qsizetype column = 0; column < columns; ++column)
        widths[column] = boldMetrics.horizontalAdvance(out.header[column]);
    // Dates, times, counts and names repeat down a column: each text is measured once.
    std::array<QHash<QString, qreal>, 2> measured;
    for (const TPrintout::Row& row : out.rows) {
        QHash<QString, qreal>& known = measured[row.bold];
        for (qsizetype column = 0; column < columns && column < row.cells.size(); ++column) {
            const QString& text = row.cells[column];
            auto width = known.constFind(text);
            if (width == known.constEnd())
                width = known.insert(text, (row.bold ? boldMetrics : bodyMetrics).horizontalAdvance(text));
            widths[column] = std::max(widths[column], *width);
        }
    }
    for (qreal& width : widths)
        width = std::ceil(width + 2 * padding);
    const QList<qreal> natural = widths;
    // The yielding and wrapping columns may be -1, so each is checked before it is used as an
    // index.
    fits = QList<Fit>(columns, Fit::Whole);
    const auto has = [columns](int column) { return column >= 0 && column < columns; };

    // Too wide: the yielding column gives up its width first, down to the ends that tell its texts apart;
    // then the wrapping one, down to its longest word; then the yielding one, down to its header.
    const auto excess = [&] {
        // Above zero where the table is too wide, below zero where room is left. Summed anew at
        // each call, so every step sees what the earlier ones gave up.
        return std::accumulate(widths.begin(), widths.end(), qreal(0)) - page.width();
    };
    // Takes the excess from one column, but not below `narrowest`, and tells whether anything was
    // taken. With an excess of 40, a column of 100 and a least width of 70, it gives 30 and leaves
    // 10 to the next step. A column already below its least width is left as it is.
    const auto narrow = [&](int column, qreal narrowest) {
        const qreal given = std::clamp(excess(), qreal(0), std::max(qreal(0), widths[column] - narrowest));
        widths[column] -= given;
        return given > 0;
    };
    const auto cellWidth = [&](qreal text) { return std::ceil(text + 2 * padding); };
    qreal yieldingLeast = 0; // its header whole, and NarrowestMm
    if (has(out.yielding)) {
        const qreal least =
            std::max(NarrowestMm * mm, cellWidth(boldMetrics.horizontalAdvance(out.header[out.yielding])));
        // A column naturally narrower than the least width is not held to it.
        yieldingLeast = std::min(natural[out.yielding], least);
        // The ends are measured in bold, which can come out wider than the natural width of plain
        // texts, so the natural width is the upper limit.
        if (excess() > 0 &&
            narrow(out.yielding,
                   std::max(yieldingLeast, std::min(natural[out.yielding],
                                                    cellWidth(endsApart(boldMetrics, out.yielding))))))
            fits[out.yielding] = Fit::Elided;
    }
    if (has(out.wrapping) && excess() > 0) {
        // The header counts as one unbreakable word, because paintRow() keeps it on one line even
        // where the cells below wrap. Of the cells' texts, "north-east" is measured as "north-"
        // and "east".
        qreal longestWord = boldMetrics.horizontalAdvance(out.header[out.wrapping]);
        QHash<QString, bool> seen;
        for (const TPrintout::Row& row : out.rows) {
            const QString& text = row.cells.value(out.wrapping);
            if (std::exchange(seen[text], true))
                continue;
            // A line may break at a space or after a hyphen, as Qt breaks it.
            for (const QString& word : QString(text).replace(u'-', u"- "_s).split(u' ', Qt::SkipEmptyParts))
                longestWord =
                    std::max(longestWord, (row.bold ? boldMetrics : bodyMetrics).horizontalAdvance(word));
        }
        if (narrow(out.wrapping, cellWidth(longestWord)))
            fits[out.wrapping] = Fit::Wrapped;
    }
    if (has(out.yielding) && excess() > 0 && narrow(out.yielding, yieldingLeast))
        fits[out.yielding] = Fit::Elided;
    if (excess() > 0) { // a page too narrow for any table: every column in proportion
        // With a total of 1000 on a page of 800, a column of 100 gets 80. Rounding down keeps the
        // sum within the page. A wrapped column becomes elided here, so its rows go back to one
        // line.
        const qreal total = std::accumulate(widths.begin(), widths.end(), qreal(0));
        for (qsizetype column = 0; column < columns; ++column) {
            widths[column] = std::floor(widths[column] * page.width() / total);
            if (widths[column] < natural[column])
                fits[column] = Fit::Elided;
        }
    } else if (has(out.yielding)) {
        // The excess is zero or negative here, so taking it away widens the column. Without a
        // yielding column the table stays at its natural width.
        widths[out.yielding] -= excess(); // the table fills the width of the page
    }
}

// Walks the rows once, with `top` as the place of the next one, and records each row's top, height
// and page for rowRect() and pageOf(), and each page's first row for firstRow().
void TPrintPages::layOutRows(const QFontMetricsF& bodyMetrics, const QFontMetricsF& boldMetrics)
{
    // A row is as tall as its wrapped text's lines; each row whole on its page.
    const bool wrapped =
        out.wrapping >= 0 && out.wrapping < fits.size() && fits[out.wrapping] == Fit::Wrapped;
    // The width inside the padding, the same that paintRow() gives the text; another width here
    // would make the line counts wrong.
    const qreal wrapWidth = wrapped ? widths[out.wrapping] - 2 * padding : 0;
    std::array<QHash<QString, int>, 2> linesOf;
    const qsizetype count = out.rows.size();
    rowTops.reserve(count);
    rowHeights.reserve(count);
    rowPages.reserve(count);
    pageStarts = {0};
    int on = 0;
    // Each page's table begins with a header row, so its first row of data stands one row height
    // lower.
    qreal top = firstTableTop + rowHeight;
    for (qsizetype row = 0; row < count; ++row) {
        int lines = 1;
        if (wrapped) {
            const TPrintout::Row& r = out.rows[row];
            const QString& text = r.cells.value(out.wrapping);
            auto known = linesOf[r.bold].constFind(text);
            if (known == linesOf[r.bold].constEnd()) {
                const QFontMetricsF& metrics = r.bold ? boldMetrics : bodyMetrics;
                const qreal height =
                    metrics.boundingRect(QRectF(0, 0, wrapWidth, page.height()), Qt::TextWordWrap, text)
                        .height();
                // Rounded, as the height of the text's box need not be an exact multiple of the
                // line spacing; never less than one line, even for an empty text.
                known = linesOf[r.bold].insert(text, std::max(1, qRound(height / metrics.lineSpacing())));
            }
            lines = *known;
        }
        // The first line takes a whole row height and each further one a line: three lines make
        // 1.5 + 2 = 3.5 lines.
        const qreal height = rowHeight + (lines - 1) * line;
        const bool firstOnPage = int(row) == pageStarts.constLast();
        // A row that does not fit moves to the next page once; one taller than that page stays
        // there. Row 0 may move too, as the heading takes up room on page 0: pageStarts is then 0,
        // 0 and page 0 shows the heading without a table.
        if (top + height > tableBottom && (!firstOnPage || on == 0)) {
            ++on;
            pageStarts << int(row);
            // On later pages the table starts at the very top, so only the header is above.
            top = rowHeight;
        }
        rowTops << top;
        rowHeights << height;
        rowPages << on;
        top += height;
    }
    pages = on + 1;

    // The closing lines under the last row, or on a page of their own where they would not fit.
    if (!out.closing.isEmpty()) {
        const qreal height = line * ClosingLines * out.closing.size();
        const qreal closingTop =
            out.rows.isEmpty() ? headerRect(0).bottom() : rowRect(int(out.rows.size()) - 1).bottom();
        closing = QRectF(0, closingTop + line, page.width(), height);
        // The closing lines move as a whole. The page added has no entry in pageStarts, so
        // firstRow() gives the row count for it and paintPage() draws no table there.
        if (closing.bottom() > tableBottom) {
            closing.moveTop(0);
            ++pages;
        }
    }
}

// How wide a column's texts are shown by their ends where each end is told apart from every other text's:
// "…" and the shortest end of each text that no other text ends in. Texts that end alike stand side by
// side when sorted by their ends, so each is compared with its neighbours only.
qreal TPrintPages::endsApart(const QFontMetricsF& metrics, int column) const
{
    // Equal texts are taken once; otherwise a repeated one would share its full length with its
    // double and always be measured whole.
    QSet<QString> distinct;
    for (const TPrintout::Row& row : out.rows)
        distinct.insert(row.cells.value(column));
    const auto turned = [](QString text) {
        std::reverse(text.begin(), text.end());
        return text;
    };
    // "x1.txt" and "x2.txt" are turned into "txt.1x" and "txt.2x", which share 4 letters; the
    // fifth tells them apart, so the first is measured as "…1.txt".
    QStringList reversed;
    reversed.reserve(distinct.size());
    for (const QString& text : std::as_const(distinct))
        reversed << turned(text);
    reversed.sort();
    const auto shared = [](const QString& a, const QString& b) {
        return qsizetype(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    };
    qreal widest = 0;
    for (qsizetype i = 0; i < reversed.size(); ++i) {
        const QString& text = reversed[i];
        qsizetype alike = 0;
        if (i > 0)
            alike = shared(text, reversed[i - 1]);
        if (i + 1 < reversed.size())
            alike = std::max(alike, shared(text, reversed[i + 1]));
        // A text is measured whole where its telling end is all of it, as with "a.txt" beside
        // "ba.txt": every letter of the shorter one is shared.
        widest = std::max(widest, alike + 1 >= text.size()
                                      ? metrics.horizontalAdvance(turned(text))
                                      : metrics.horizontalAdvance(u'…' + turned(text.first(alike + 1))));
    }
    return widest;
}

qreal TPrintPages::tableTop(int page) const
{
    return page == 0 ? firstTableTop : 0;
}

int TPrintPages::firstRow(int page) const
{
    // Past the last page with rows this is the row count, so firstRow(page + 1) serves as the end
    // of any page's rows, itself not included.
    return page < pageStarts.size() ? pageStarts[page] : int(out.rows.size());
}

QRectF TPrintPages::headerRect(int page) const
{
    return {0, tableTop(page), std::accumulate(widths.begin(), widths.end(), qreal(0)), rowHeight};
}

int TPrintPages::pageOf(int row) const
{
    return rowPages.value(row);
}

QRectF TPrintPages::rowRect(int row) const
{
    return {0, rowTops.value(row), headerRect(pageOf(row)).width(), rowHeights.value(row)};
}

// Pages are numbered from 0 here and from 1 in the text at the foot. The caller's pen, brush and
// font come back with restore().
void TPrintPages::paintPage(QPainter& painter, int number) const
{
    painter.save();
    painter.setPen(Qt::black);
    if (number == 0)
        paintHeading(painter);

    const int first = firstRow(number);
    const int last = firstRow(number + 1);
    // With no rows at all, page 0 still gets the table's header; a page that merely has none of
    // its own gets no table.
    if (first < last || (number == 0 && out.rows.isEmpty()))
        paintTable(painter, number, first, last);
    if (number == pages - 1)
        for (qsizetype i = 0; i < out.closing.size(); ++i)
            painter.drawText(
                QRectF(0, closing.top() + line * ClosingLines * i, page.width(), line * ClosingLines),
                Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, out.closing[i]);

    // The table and the heading leave their own fonts set, so the font is chosen again.
    painter.setFont(body);
    painter.drawText(QRectF(0, tableBottom, page.width(), page.height() - tableBottom),
                     Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
                     u"Сторінка %1 з %2"_s.arg(number + 1).arg(pages));
    painter.restore();
}

void TPrintPages::paintTable(QPainter& painter, int number, int first, int last) const
{
    const QRectF header = headerRect(number);
    painter.fillRect(header, HeaderFill);
    paintRow(painter, header, out.header, true);
    for (int row = first; row < last; ++row) {
        const QRectF rect = rowRect(row);
        // Counted from the page's first row, so each page begins with a plain row and the second
        // is striped.
        if ((row - first) % 2 == 1)
            painter.fillRect(rect, StripeFill);
        // Set before paintRow(), which measures and draws with the painter's font and chooses one
        // itself only for a header.
        painter.setFont(out.rows[row].bold ? bold : body);
        paintRow(painter, rect, out.rows[row].cells, false);
    }
    // Drawn after the fills, which would otherwise cover part of the lines. With no rows the frame
    // closes under the header.
    const QRectF table(header.topLeft(),
                       QPointF(header.right(), last > first ? rowRect(last - 1).bottom() : header.bottom()));
    painter.setPen(QPen(Rule, RuleMm * mm));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(table);
    painter.drawLine(header.bottomLeft(), header.bottomRight());
    // Back to black for the texts that paintPage() draws after the table.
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
        // A line too long loses its middle, so both ends of a folder's path can still be read.
        painter.drawText(QRectF(0, y, page.width(), line), flags,
                         metrics.elidedText(text, Qt::ElideMiddle, page.width()));
        y += line;
    }
    if (out.withChart) {
        painter.drawText(QRectF(0, chartTitleTop, page.width(), line), flags, out.chartTitle);
        paintGradeChart(painter, chart, out.counts, body, Qt::black);
    }
}

void TPrintPages::paintRow(QPainter& painter, const QRectF& rect, const QStringList& cells, bool header) const
{
    if (header)
        painter.setFont(bold);
    const QFontMetricsF metrics(painter.font(), painter.device());
    qreal x = rect.left();
    // A row with fewer cells than columns leaves the rest blank.
    for (qsizetype column = 0; column < widths.size() && column < cells.size(); ++column) {
        const QRectF cell(x + padding, rect.top(), widths[column] - 2 * padding, rect.height());
        x += widths[column];
        const QString& text = cells[column];
        // Headers stand at the left even over numbers aligned to the right.
        const Qt::Alignment alignment = header ? Qt::AlignLeft : out.alignments.value(column, Qt::AlignLeft);
        const Fit fit = fits.value(column);
        // The header of a wrapped column is drawn whole on one line: layOutColumns() did not
        // narrow that column below it.
        switch (header && fit == Fit::Wrapped ? Fit::Whole : fit) {
        case Fit::Whole:
            painter.drawText(cell, CellFlags | alignment, text);
            break;
        case Fit::Wrapped:
            painter.drawText(cell, Qt::AlignVCenter | Qt::TextWordWrap | alignment, text);
            break;
        case Fit::Elided:
            // The yielding column loses the start of its text, since its width was chosen by the
            // ends that tell the texts apart; other columns lose the end.
            painter.drawText(cell, CellFlags | alignment,
                             metrics.elidedText(text, column == out.yielding ? Qt::ElideLeft : Qt::ElideRight,
                                                cell.width()));
            break;
        }
    }
}
