// SPDX-License-Identifier: GPL-3.0-or-later
#include "sortheader.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

using namespace Qt::StringLiterals;

TSortHeader::TSortHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // As the header a table makes for itself.
    setSectionsClickable(true);
    setHighlightSections(true);
    // Tab only: a click sorts and leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleDescription(
        u"Стрілки вліво і вправо вибирають стовпець, пробіл або Enter сортують за ним."_s);
    connect(this, &QHeaderView::sectionClicked, this, &TSortHeader::setCurrent);
    connect(this, &QHeaderView::sortIndicatorChanged, this, &TSortHeader::tell);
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
    if (current >= 0)
        scrollTo(model() ? model()->index(0, current) : QModelIndex(), EnsureVisible);
    tell();
    viewport()->update();
}

// As a click on the section: a new column ascending, the same column the other way.
void TSortHeader::sortByCurrent()
{
    if (current < 0)
        return;
    const bool same = sortIndicatorSection() == current;
    const Qt::SortOrder order =
        same && sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    setSortIndicator(current, order);
}

// The column the keys are on, and how the table is sorted by it, as the header's name.
void TSortHeader::tell()
{
    if (!model() || current < 0)
        return;
    QString name = u"Стовпець %1"_s.arg(model()->headerData(current, orientation()).toString());
    if (isSortIndicatorShown() && sortIndicatorSection() == current)
        name += sortIndicatorOrder() == Qt::AscendingOrder ? u", за зростанням"_s : u", за спаданням"_s;
    if (name == accessibleName())
        return;
    setAccessibleName(name); // told to a screen reader as it changes
}

void TSortHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, rect, logicalIndex);
    if (logicalIndex != current || !hasFocus())
        return;
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = rect.adjusted(2, 2, -2, -2);
    frame.backgroundColor = palette().color(QPalette::Button);
    painter->save();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, this);
    painter->restore();
}
