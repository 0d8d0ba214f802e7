// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printout.h"

#include <QFont>
#include <QList>
#include <QRectF>

class QFontMetricsF;
class QPaintDevice;
class QPainter;

// The printout laid out on the pages of one paint device (a printer, a PDF writer), in the device's own
// units, so that text, lines and the chart keep their size on paper at any resolution. The first page
// opens with the heading and the chart; the table follows, its header row on top of every page, each
// row whole on one page, then the closing lines, kept together; every page ends with its number. Each
// column takes the width its texts need. Where the table is wider than the page, the yielding column
// (the file) is narrowed first, each text elided at its start so that names differing at their end stay
// apart; then the wrapping column (the pupil) is narrowed down to its longest word, its texts wrapped
// onto more lines and their rows taller. Only a table still too wide has every column narrowed, its
// texts elided. Laid out once, in time linear in the rows; any page can then be painted alone.
class TPrintPages
{
public:
    // The pages fill the device's paint rectangle (a printer's page within its margins).
    TPrintPages(const TPrintout& printout, const QPaintDevice& device);

    int pageCount() const { return pages; }
    // Paints a page with the painter's origin at the top left of the paint rectangle.
    void paintPage(QPainter& painter, int page) const;

    // Where things land on their page, in the device's units.
    QRectF chartRect() const { return chart; }     // on the first page
    QRectF closingRect() const { return closing; } // on the last page
    QRectF headerRect(int page) const;
    int pageOf(int row) const;
    QRectF rowRect(int row) const;
    const QList<qreal>& columnWidths() const { return widths; }

private:
    // How a column's texts are painted in its width.
    enum class Fit { Whole, Wrapped, Elided };

    void layOutColumns(const QFontMetricsF& bodyMetrics, const QFontMetricsF& boldMetrics);
    void layOutRows(const QFontMetricsF& bodyMetrics, const QFontMetricsF& boldMetrics);
    qreal endsApart(const QFontMetricsF& metrics, int column) const;
    qreal tableTop(int page) const;
    int firstRow(int page) const;
    void paintHeading(QPainter& painter) const;
    void paintTable(QPainter& painter, int page, int first, int last) const;
    void paintRow(QPainter& painter, const QRectF& rect, const QStringList& cells, bool header) const;

    const TPrintout& out;
    QFont body, bold, heading;
    QRectF page;
    qreal mm = 1;
    qreal line = 0; // the body font's line
    qreal titleHeight = 0;
    qreal chartTitleTop = 0;
    qreal rowHeight = 0;
    qreal padding = 0; // left and right of a cell's text
    qreal firstTableTop = 0;
    qreal tableBottom = 0; // above the page number
    QRectF chart;
    QRectF closing;
    QList<qreal> widths;
    QList<Fit> fits;
    QList<qreal> rowTops; // on the row's page
    QList<qreal> rowHeights;
    QList<int> rowPages;
    QList<int> pageStarts; // the first row of each page
    int pages = 1;
};
