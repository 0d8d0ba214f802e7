// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printout.h"
#include "reportorder.h"
#include "reporttable.h"

#include <QMainWindow>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QSplitter;
class QProgressBar;
class QSortFilterProxyModel;
class QTableView;
class QTreeView;
class TClassList;
class TGradeChart;
class TJournalFolder;
class TReceptionPanel;
class TShownReports;

// What the journal's window opens on: a folder (none: nothing shown yet), and whether it is read again
// every second (as on a share that tells no changes).
struct TJournalOpening {
    QString folder;
    bool alwaysReread = false;
};

// The teacher's journal: every report of a folder in one table, kept current while pupils save. The
// folder and its models are TJournalFolder's, the chain of models the table shows TShownReports'; the
// window lays them out, connects them and shows the summary and the chart of the rows shown, the files
// that are not reports with the reason, how far a read has got and how the folder is kept current.
// Its parts carry object names ("filter", "reports", "summary", "chart", …) for the tests.
class TJournalWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The folder's read begins before the window is built.
    explicit TJournalWindow(const TJournalOpening& opening = {}, QWidget* parent = nullptr);
    ~TJournalWindow() override;

    // The folder shown last, remembered in the journal's settings; empty the first time.
    static QString lastFolder();

    // Reads the folder (and, when ticked, its subfolders), shows it and keeps watching it. The rows come
    // in as they are read; the window answers meanwhile.
    void openFolder(const QString& folder);
    QString folder() const;
    void setWithSubfolders(bool with);
    void setAlwaysReread(bool always);

    // Which report of a pupil counts (Вигляд menu), remembered in the journal's settings.
    void setCounting(TReportTable::Counting counting);
    TReportTable::Counting counting() const;

    // The rows as shown (sorted and filtered), and what the exports make of them.
    const TReportOrder& shownRows() const;
    QByteArray csv(QChar separator = u',') const;
    QByteArray pupilsCsv(QChar separator = u',') const; // one row per pupil
    TPrintout printout() const;

    TJournalFolder& journalFolder() const { return *journal; }
    // Receiving reports over the network, and the lesson as the pupils' machines tell it.
    TReceptionPanel& reception() const { return *receptionPanel; }

    // The class list of the folder shown, kept in the journal's settings for the folder.
    void setClassList(const TClassList& list);
    void pasteClassList();
    void importClassList();

    void chooseFolder();
    void exportCsv();
    void exportPupilsCsv();
    void print();
    void saveAsPdf();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLayout* createFolderRow(QWidget* parent);
    QLayout* createFilterRow(QWidget* parent);
    QWidget* createTable(QWidget* parent);
    QWidget* createSide(QWidget* parent);
    QWidget* createUnread(QWidget* parent);
    void createStatusBar();
    void createActions();
    void createViewMenu();
    void createSortMenu(QMenu* menu);
    void createClassMenu();
    void createDayFilter(QHBoxLayout* row, QWidget* parent);
    QWidget* createOfferBar(QWidget* parent);
    void showDays();
    void showOffer();
    void fitColumns(bool shrink);
    void fitColumn(int column, bool shrink);
    void connectFolder();
    void showOpenedFolder();
    void setProgressBar();
    void restoreLayout();
    void showUnreadCount();
    void showSummary();
    void showState();
    void showProgress(int done, int total);
    void saveCsv(const QString& caption, QByteArray (TShownReports::*bytes)(QChar) const);

    TJournalFolder* journal;
    TShownReports* models;
    QSortFilterProxyModel* unreadShown;
    QLabel* folderLabel;
    QPushButton* openButton;
    QCheckBox* subfolders;
    QLineEdit* filter;
    QComboBox* dayChoice;
    QDateEdit* fromDay;
    QDateEdit* toDay;
    QWidget* offerBar;
    QLabel* offerText;
    QPushButton* takeOffer;
    QTableView* view;
    QLabel* summary;
    QLabel* chartTitle;
    TGradeChart* gradeChart;
    QGroupBox* unreadBox;
    QTreeView* unread;
    QSplitter* across;
    QSplitter* down;
    QLabel* state;
    QProgressBar* progress;
    TReceptionPanel* receptionPanel = nullptr;
    QMenu* classMenu = nullptr;
    QMenu* viewMenu = nullptr;
    QTimer summaryDue; // the summary and the chart are redrawn once for a batch of row changes
    // A progress bar that shows its text repaints the window at once for every value: while a large
    // folder is read, the values are shown a few times a second.
    QTimer progressDue;
    std::pair<int, int> progressToShow;
    QTimer columnsDue; // the columns fit the rows come in, at most a few times a second
    int columnFitting = 0; // the column fitted next
    QTimer dayTurns; // "сьогодні" and "цього тижня" move on at midnight while the journal stays open
    QDate daysOf; // the day the days shown were chosen on
};
