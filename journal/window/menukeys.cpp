// SPDX-License-Identifier: GPL-3.0-or-later
#include "menukeys.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleFactory>

namespace {

// The desktop's style, with Alt alone opening the menu bar.
class TAltOpensMenus : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

void reachMenusByKeyboard(QMainWindow& window)
{
    QMenuBar* bar = window.menuBar();
    auto* f10 = new QAction(&window);
    f10->setShortcut(Qt::Key_F10);
    QObject::connect(f10, &QAction::triggered, bar, [bar] {
        bar->setFocus(Qt::MenuBarFocusReason);
        bar->setActiveAction(bar->actions().value(0));
    });
    window.addAction(f10);

    if (bar->style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, bar))
        return;
    // A style of the same name as the application's (the proxy owns its base), only for the menu bar.
    auto* style = new TAltOpensMenus(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(bar);
    bar->setStyle(style);
}
