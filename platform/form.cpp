// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"

#include "application.h"
#include "guard.h"
#include "palette.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QScopedValueRollback>
#include <QScreen>

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setPalette(Palette::design()); // not the desktop's scheme: a dark one would hide the designed texts
    if (auto* app = TApplication::instance(); app && !app->mainForm())
        app->setMainForm(this);
}

void TForm::setBorder(Border border, QSize clientSize)
{
    if (border == Border::Sizeable) {
        resize(clientSize);
        return;
    }
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    flags |= border == Border::Dialog ? Qt::MSWindowsFixedSizeDialogHint : Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
    setFixedSize(clientSize);
}

bool TForm::isMainForm() const
{
    auto* app = TApplication::instance();
    return app && app->mainForm() == this;
}

void TForm::setPlacement(Placement where, QPoint position)
{
    placement = where;
    // Moved before the native window exists, Qt takes the point for the frame's corner and corrects the
    // place once the window manager has told it the frame; a later move() would place the inside there.
    if (where == Placement::Designed)
        move(position);
}

void TForm::keepInsideScreen()
{
    const QScreen* s = screen();
    if (!s || !isVisible())
        return;
    const QRect room = s->availableGeometry();
    const QRect frame = frameGeometry();
    const int dx = std::max(std::min(0, room.right() - frame.right()), room.left() - frame.left());
    const int dy = std::max(std::min(0, room.bottom() - frame.bottom()), room.top() - frame.top());
    if (dx != 0 || dy != 0)
        move(pos() + QPoint(dx, dy));
}

void TForm::showEvent(QShowEvent* event)
{
    if (!placed && placement == Placement::DesktopCenter) {
        placed = true;
        if (const QScreen* s = screen()) {
            const QRect frame = frameGeometry();
            move(s->availableGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
        }
    }
    guarded([this] { FormShow(); });
    QWidget::showEvent(event);
}

// Qt's own application modality blocks input to every other window of the program without greying
// it, the way a modal run looks in the toolkit the windows were designed in; the window shown last
// takes input even over an information box that was open before it.
void TForm::showModal()
{
    if (modalLoop) {
        // Its run is still pending further down (it was closed while a Yes/No box of its own was open):
        // bring it back instead of leaving nothing on screen.
        show();
        raise();
        activateWindow();
        return;
    }
    QEventLoop loop;
    modalLoop = &loop;
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    loop.exec(QEventLoop::DialogExec);
    modalLoop = nullptr;
    // Qt takes a new modality only while the window is hidden. A window whose run ended while it was
    // shown again (closed under a Yes/No box of its own, then started again) blocks the others until
    // it hides.
    if (!isVisible())
        setWindowModality(Qt::NonModal);
}

void TForm::hideEvent(QHideEvent* event)
{
    if (!modalLoop && windowModality() != Qt::NonModal)
        setWindowModality(Qt::NonModal);
    QWidget::hideEvent(event);
}

void TForm::endModalRun()
{
    if (modalLoop)
        modalLoop->exit();
}

void TForm::closeEvent(QCloseEvent* event)
{
    // A disabled window ignores the window manager's close request, as Qt already does for a window
    // blocked by another window's modal run.
    if (closing || (event->spontaneous() && !isEnabled())) {
        event->ignore();
        return;
    }
    {
        const QScopedValueRollback inProgress(closing, true);
        guarded([this] { FormClose(); });
    }
    endModalRun();
    event->accept();
    if (isMainForm())
        QCoreApplication::exit(0);
}
