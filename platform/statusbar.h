// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QWidget>

class QLabel;

// A status bar of fixed-width text panels, the first ones optionally framed by a sunken bevel.
class TStatusBar : public QWidget
{
    Q_OBJECT

public:
    struct Panel {
        int width;
        bool bevel;
        QString text;
    };

    explicit TStatusBar(const QList<Panel>& panels, QWidget* parent = nullptr);

    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QLabel*> labels;
};
