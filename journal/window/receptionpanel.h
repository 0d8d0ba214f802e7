// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QDockWidget;
class QMenu;
class QTableView;
class TJournalWindow;
class TReception;

// What the journal's window adds for receiving reports over the network: Клас → "Приймати звіти з
// мережі", the journal's name and the reception folder, and Вигляд → "Урок зараз", a dock with the
// machines of the lesson. While receiving, the window shows the reception folder; turned off, the folder
// it showed before. The choices are kept in the journal's settings.
class TReceptionPanel : public QObject
{
    Q_OBJECT

public:
    TReceptionPanel(TJournalWindow& window, QMenu& classMenu, QMenu& viewMenu);

    // Whether receiving was left on last time.
    static bool wanted();
    // Kept in the settings; the reception folder and the name apply from the next start of receiving.
    static void setFolder(const QString& folder);
    static void setName(const QString& name);

    void setReceiving(bool on);
    TReception& reception() const { return *receiving; }
    QAction* receiveAction() const { return receive; }
    QDockWidget* lessonDock() const { return dock; }
    QTableView* lessonTable() const { return lessonView; }

private:
    void createDock();
    void chooseName();
    void chooseFolder();
    void listening(quint16 port);

    TJournalWindow& window;
    TReception* receiving;
    QAction* receive;
    QDockWidget* dock = nullptr;
    QTableView* lessonView = nullptr;
    QString folderBefore; // shown again when receiving stops
};
