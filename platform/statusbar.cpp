// SPDX-License-Identifier: GPL-3.0-or-later
#include "statusbar.h"

#include <QLabel>

// Lays the panels out from left to right as child labels, whose order in the list is the index
// that the text methods take. A panel 100 wide gets a label of 98, leaving a gap of 2 before the
// next.
TStatusBar::TStatusBar(const QList<Panel>& panels, QWidget* parent) : QWidget(parent)
{
    int left = 0;
    for (const Panel& p : panels) {
        auto* label = new QLabel(p.text, this);
        label->setObjectName(QStringLiteral("panel%1").arg(labels.size()));
        label->setTextFormat(Qt::PlainText);
        label->setFrameStyle(p.bevel ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
        label->setIndent(2);
        label->setGeometry(left, 2, p.width - 2, 17);
        left += p.width;
        labels << label;
    }
}

// The last panel reaches to the right end of the bar, as status bars do.
void TStatusBar::resizeEvent(QResizeEvent* event)
{
    // Without panels the index is -1, for which value() gives null.
    if (QLabel* last = labels.value(labels.size() - 1))
        last->resize(std::max(last->width(), width() - last->x()), last->height());
    QWidget::resizeEvent(event);
}

QString TStatusBar::panelText(int index) const
{
    // An index outside the list reads as empty text, and setPanelText ignores it.
    return labels.value(index) ? labels[index]->text() : QString();
}

void TStatusBar::setPanelText(int index, const QString& text)
{
    if (QLabel* label = labels.value(index))
        label->setText(text);
}
