// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

class QEventLoop;

// A top-level window of the program. It can be shown modally: the call runs a nested event loop until
// the window is closed (hiding it does not end the run), with input to the program's other windows
// blocked meanwhile. Closing the main window ends the program, also from inside nested runs.
class TForm : public QWidget
{
    Q_OBJECT

public:
    enum class Placement { DesktopCenter, Designed };

    explicit TForm(QWidget* parent = nullptr);

    void showModal();
    bool inModalRun() const { return modalLoop != nullptr; }
    // Ends the modal run without a close, as a button with a modal result does.
    void endModalRun();

    void setPlacement(Placement placement, QPoint designedPosition = {});
    // After the window has grown: moves it left (and up) as far as needed to stay inside its screen's
    // available area, never past the area's left (and top) edge, and never resizes it.
    void keepInsideScreen();

    // Fixed dialog frame (close box only), fixed single frame (close and minimise boxes), or an
    // ordinary sizeable one; `clientSize` is the size of the inside.
    enum class Border { Dialog, Single, Sizeable };
    void setBorder(Border border, QSize clientSize);
    bool isMainForm() const;

protected:
    // The window's close handler; runs once for each close, before the window is hidden.
    virtual void FormClose() {}
    // Runs each time the window comes on screen, before it is drawn.
    virtual void FormShow() {}

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QEventLoop* modalLoop = nullptr;
    bool closing = false;
    bool placed = false;
    Placement placement = Placement::DesktopCenter;
};
