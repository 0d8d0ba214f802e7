// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QAbstractItemView;

// The current cell told to a screen reader when the keyboard focus comes into a table. A Qt table tells
// its current cell while it takes the focus and the table itself after, so a screen reader says the
// table's name and size and leaves the teacher not knowing which row she is on; the cell is told again
// once the table's own news is out.
class TFocusedCell : public QObject
{
    Q_OBJECT

public:
    explicit TFocusedCell(QAbstractItemView* view); // the view owns it

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tell();

    QAbstractItemView* view;
};
