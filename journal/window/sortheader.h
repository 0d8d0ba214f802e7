// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHeaderView>

// A table's column header the keyboard reaches: Tab stops on it, Left, Right, Home and End pick a
// column, Space or Enter sorts by it as a click does (again, the other way). The column picked is framed,
// and a screen reader hears it as the focus.
class TSortHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit TSortHeader(QWidget* parent = nullptr);

    // The column the keys are on (logical index), -1 while there is none.
    int currentColumn() const { return current; }
    // By the column the keys are on, as a click on it sorts.
    void sortByCurrent();
    // By that column, as a click on it sorts.
    void sortBy(int logicalIndex);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    void setCurrent(int logicalIndex);
    void tell(bool again = false);
    int nextShown(int visual, int step) const;

    int current = -1;
};
