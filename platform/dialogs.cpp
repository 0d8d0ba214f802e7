// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs.h"

#include "application.h"

#include <QEventLoop>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>
#include <QWindow>

namespace {

// Esc and the close box must not answer the Yes/No box.
class OnlyButtonsAnswer : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore(); // an accepted close event would still hide the box, leaving it unanswered
            return true;
        }
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            const auto key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Qt sizes a message box to its text alone, and the window manager cuts a caption longer than the
// title bar down to "…". Reserves the caption's width in a bold face half as large again as the box's
// (desktops set titles large and bold) and room for the title bar's icon, its three buttons and the
// gaps between them.
void makeRoomForTheCaption(QMessageBox& box)
{
    QFont titleFont = box.font();
    titleFont.setBold(true);
    titleFont.setPixelSize(QFontInfo(box.font()).pixelSize() * 3 / 2);
    const int buttons = 6 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + buttons;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

namespace Dialogs {

void information(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, TApplication::title(), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    makeRoomForTheCaption(box);
    box.exec();
}

bool askYesNo(const QString& text, const QString& caption)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    makeRoomForTheCaption(box);
    box.setWindowModality(Qt::NonModal);
    OnlyButtonsAnswer filter;
    box.installEventFilter(&filter);
    // Without an owner it would be blocked by the modal window it is asked from; as that window's
    // transient it takes input while leaving the window usable.
    box.winId();
    box.windowHandle()->setTransientParent(QGuiApplication::modalWindow());

    QEventLoop loop;
    QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
    box.show();
    loop.exec(QEventLoop::DialogExec);
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

QString errorText(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void error(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, TApplication::title(), errorText(message), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    makeRoomForTheCaption(box);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

} // namespace Dialogs
