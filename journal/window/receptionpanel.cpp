// SPDX-License-Identifier: GPL-3.0-or-later
#include "receptionpanel.h"

#include "focusedcell.h"
#include "journalfolder.h"
#include "journalsettings.h"
#include "journalwindow.h"
#include "message.h"
#include "reception.h"
#include "reporttable.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTableView>

using namespace Qt::StringLiterals;

// Puts the network reception's controls into the window's menus and a dock, and joins the
// reception to the settings and the folder the window shows. The checkable action and
// setReceiving() lead to each other, so menu and callers take one path: the choice is saved, then
// the reception started or stopped. Starting does not itself change the window's folder; that
// waits for the reception's listening signal. The folder shown before is remembered at the start
// and opened again at the stop.
TReceptionPanel::TReceptionPanel(TJournalWindow& window, QMenu& classMenu, QMenu& viewMenu)
    : QObject(&window), window(window), receiving(new TReception(this))
{
    classMenu.addSeparator();
    receive = classMenu.addAction(u"Приймати звіти з &мережі"_s);
    receive->setCheckable(true);
    connect(receive, &QAction::toggled, this, &TReceptionPanel::setReceiving);
    classMenu.addAction(u"Ім’я &журналу в мережі…"_s, this, &TReceptionPanel::chooseName);
    classMenu.addAction(u"Папка &для звітів з мережі…"_s, this, &TReceptionPanel::chooseFolder);

    // The dock has to exist before its toggle action can go into the menu below.
    createDock();
    viewMenu.addSeparator();
    viewMenu.addAction(dock->toggleViewAction());
    // Opened from the menu, the lesson is what the teacher wants to read next, by eye or by ear.
    connect(dock->toggleViewAction(), &QAction::triggered, this, [this](bool shown) {
        if (shown)
            lessonView->setFocus(Qt::OtherFocusReason);
    });

    connect(receiving, &TReception::listening, this, &TReceptionPanel::listening);
    // The constructor's parameter hides the member of the same name, so the lambda, which captures
    // only `this`, names the member in full.
    connect(receiving, &TReception::sendersChanged, this,
            [this] { this->window.journalFolder().reports().setSenders(receiving->senders()); });
}

bool TReceptionPanel::wanted()
{
    return TJournalSettings().receiving();
}

void TReceptionPanel::setFolder(const QString& folder)
{
    TJournalSettings().setReceptionFolder(folder);
}

void TReceptionPanel::setName(const QString& name)
{
    TJournalSettings().setReceptionName(name);
}

void TReceptionPanel::createDock()
{
    dock = new QDockWidget(u"Урок зараз"_s, &window);
    // QMainWindow::saveState() and restoreState() know a dock by its object name, so changing it
    // loses the saved place.
    dock->setObjectName(u"lessonNow"_s);
    dock->toggleViewAction()->setText(u"&Урок зараз"_s);
    lessonView = new QTableView(dock);
    lessonView->setModel(&receiving->lesson());
    lessonView->setAccessibleName(u"Урок зараз"_s);
    new TFocusedCell(lessonView);
    lessonView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab then leaves the table for the next widget instead of walking through its cells.
    lessonView->setTabKeyNavigation(false);
    lessonView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lessonView->setAlternatingRowColors(true);
    lessonView->setWordWrap(false);
    lessonView->verticalHeader()->hide();
    lessonView->horizontalHeader()->setStretchLastSection(true);
    lessonView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dock->setWidget(lessonView);
    window.addDockWidget(Qt::BottomDockWidgetArea, dock);
    dock->hide();
}

// Called with true while the action is unchecked, it only checks the action; toggled then calls it
// again with both equal, and that second call does the work.
void TReceptionPanel::setReceiving(bool on)
{
    if (receive->isChecked() != on)
        return receive->setChecked(on); // comes back here through toggled
    TJournalSettings().setReceiving(on);
    if (on == receiving->isOn())
        return;
    if (on) {
        // Remembered only when the window shows some other folder; otherwise the reception folder
        // itself would become the one to go back to.
        if (window.folder() != QDir(TJournalSettings().receptionFolder()).absolutePath())
            folderBefore = window.folder();
        receiving->start(TJournalSettings().receptionFolder(), TJournalSettings().receptionName());
        return;
    }
    // A teacher who has opened another folder meanwhile stays there when receiving stops.
    const bool showingReception = window.folder() == receiving->folder();
    receiving->stop();
    if (showingReception)
        window.openFolder(folderBefore.isEmpty() ? receiving->folder() : folderBefore);
}

// A port of 0 leaves the window on the folder it shows.
void TReceptionPanel::listening(quint16 port)
{
    if (port != 0)
        window.openFolder(receiving->folder());
}

void TReceptionPanel::chooseName()
{
    bool ok = false;
    const QString name = QInputDialog::getText(&window, u"Ім’я журналу в мережі"_s,
                                               u"Під цим ім’ям комп’ютери учнів бачать журнал:"_s,
                                               QLineEdit::Normal, TJournalSettings().receptionName(), &ok)
                             .trimmed();
    if (!ok)
        return;
    // A DNS-SD instance name is one label of at most 63 bytes.
    if (name.isEmpty() || name.toUtf8().size() > 63)
        return void(QMessageBox::warning(&window, window.windowTitle(),
                                         u"Ім’я журналу задовге: до 63 латинських або 31 української літери."_s));
    setName(name);
    receiving->rename(name);
}

void TReceptionPanel::chooseFolder()
{
    const QString folder =
        QFileDialog::getExistingDirectory(&window, u"Папка для звітів з мережі"_s, TJournalSettings().receptionFolder());
    if (folder.isEmpty())
        return;
    setFolder(folder);
    // While receiving, the new folder is taken up at once; folderBefore is left alone, so stopping
    // still leads back to the earlier folder.
    if (receiving->isOn())
        receiving->start(TJournalSettings().receptionFolder(), TJournalSettings().receptionName());
}
