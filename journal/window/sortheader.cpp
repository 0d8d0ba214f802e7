// SPDX-License-Identifier: GPL-3.0-or-later
#include "sortheader.h"

#include "sortheaderaccessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QTableView>

#include <algorithm>

using namespace Qt::StringLiterals;

TSortHeader::TSortHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    static const bool knownToScreenReaders = (QAccessible::installFactory(accessibleSortHeader), true);
    Q_UNUSED(knownToScreenReaders);
    setAccessibleName(u"Заголовки стовпців"_s);
    // As the header a table makes for itself.
    setSectionsClickable(true);
    setHighlightSections(true);
    // Tab only: a click sorts and leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleDescription(
        u"Стрілки вліво і вправо вибирають стовпець, пробіл або Enter сортують за ним."_s);
    connect(this, &QHeaderView::sectionClicked, this, &TSortHeader::setCurrent);
}

void TSortHeader::keyPressEvent(QKeyEvent* event)
{
    const int visual = visualIndex(current);
    const bool leftToRight = layoutDirection() == Qt::LeftToRight;
    int to = -1;
    switch (event->key()) {
    case Qt::Key_Left:
        to = nextShown(visual, leftToRight ? -1 : 1);
        break;
    case Qt::Key_Right:
        to = nextShown(visual, leftToRight ? 1 : -1);
        break;
    case Qt::Key_Home:
        to = nextShown(-1, 1);
        break;
    case Qt::Key_End:
        to = nextShown(count(), -1);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() & ~Qt::KeypadModifier)
            return QHeaderView::keyPressEvent(event);
        sortByCurrent();
        tell(true);
        return;
    default:
        return QHeaderView::keyPressEvent(event);
    }
    if (to >= 0)
        setCurrent(logicalIndex(to));
}

// The first column shown from `visual` on in that direction, or -1.
int TSortHeader::nextShown(int visual, int step) const
{
    for (int at = visual + step; at >= 0 && at < count(); at += step)
        if (!isSectionHidden(logicalIndex(at)))
            return at;
    return -1;
}

void TSortHeader::focusInEvent(QFocusEvent* event)
{
    QHeaderView::focusInEvent(event);
    if (current < 0 || isSectionHidden(current))
        current = isSortIndicatorShown() && !isSectionHidden(sortIndicatorSection())
                      ? sortIndicatorSection()
                      : logicalIndex(nextShown(-1, 1));
    tell();
    viewport()->update();
}

void TSortHeader::focusOutEvent(QFocusEvent* event)
{
    QHeaderView::focusOutEvent(event);
    viewport()->update();
}

void TSortHeader::setCurrent(int logicalIndex)
{
    if (logicalIndex == current)
        return;
    current = logicalIndex;
    // The header scrolls with its table: the table brings the column into sight, its rows staying.
    auto* table = qobject_cast<QTableView*>(parentWidget());
    if (current >= 0 && table && table->model() && table->model()->rowCount() > 0)
        table->scrollTo(table->model()->index(std::max(0, table->rowAt(0)), current), EnsureVisible);
    tell();
    viewport()->update();
}

void TSortHeader::sortByCurrent()
{
    sortBy(current);
}

// A new column ascending, the same column the other way.
void TSortHeader::sortBy(int logicalIndex)
{
    if (logicalIndex < 0 || logicalIndex >= count())
        return;
    const bool same = sortIndicatorSection() == logicalIndex;
    setSortIndicator(logicalIndex, same && sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                      : Qt::AscendingOrder);
}

// A screen reader follows the keys from column to column as from cell to cell: the column is the
// accessible focus (see sortheaderaccessible.h). Queued, so that it comes after the focus Qt tells of the
// header itself.
void TSortHeader::tell(bool again)
{
    if (!hasFocus() || current < 0)
        return;
    if (again)
        renewAccessibleColumn(*this, current);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!hasFocus() || current < 0)
                return;
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(visualIndex(current));
            QAccessible::updateAccessibility(&focus);
        },
        Qt::QueuedConnection);
}

// The column the keys are on, framed in the highlight colour: styles draw their focus frame only for some
// widgets, Fusion not at all on a header.
void TSortHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, rect, logicalIndex);
    if (logicalIndex != current || !hasFocus())
        return;
    const int width = std::max(2, fontMetrics().height() / 8);
    const qreal inset = width / 2.0 + 1;
    painter->save();
    painter->setClipRect(rect); // the header leaves the painter clipped after a section
    painter->setPen(
        QPen(palette().color(QPalette::Highlight), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(rect).adjusted(inset, inset, -inset, -inset));
    painter->restore();
}
