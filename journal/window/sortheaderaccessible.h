// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAccessibleInterface;
class QObject;
class QString;
class TSortHeader;

// What a screen reader is told of a TSortHeader: a group "Заголовки стовпців" with one column header
// for each column, named after it, with how the table is sorted by it, and a press action that sorts as a
// click does. The column the keys are on is the focused one. Qt's own header is a nameless filler that
// screen readers pass over, and Qt 6.4 tells a changed name without the name, so moving the focus from
// column to column is what makes each one heard.
// An accessible factory (QAccessible::installFactory).
QAccessibleInterface* accessibleSortHeader(const QString& className, QObject* object);

// A screen reader says nothing when the focus it has is given again, nor, with Qt 6.4, of a changed name:
// after a sort the column is made anew, so that the focus given to it is heard whole, with the new order.
void renewAccessibleColumn(TSortHeader& header, int column);
