// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "folderwatch.h"
#include "printout.h"
#include "reportfolder.h"
#include "reportorder.h"
#include "reporttable.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTreeWidget;
class TGradeChart;

// The teacher's journal: every report of a folder in one table, kept current while pupils save. The
// folder is read into TReportTable; the view sorts and filters it through a proxy, and the summary and
// the chart follow the rows shown. Files that are not reports are listed with the reason.
class TJournalWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit TJournalWindow(QWidget* parent = nullptr);
    ~TJournalWindow() override;

    // The folder shown last, remembered in the journal's settings; empty the first time.
    static QString lastFolder();

    // Reads the folder (and, when ticked, its subfolders), shows it and keeps watching it.
    void openFolder(const QString& folder);
    QString folder() const { return reports.folder(); }
    void setWithSubfolders(bool with);
    void setAlwaysReread(bool always);
    // Which report of a pupil counts (Вигляд menu), remembered in the journal's settings.
    void setCounting(TReportTable::Counting counting);
    TReportTable::Counting counting() const;

    // The rows as shown (sorted and filtered), and what the exports make of them.
    const QSortFilterProxyModel& shownRows() const { return *shown; }
    QByteArray csv(QChar separator = u',') const;
    QByteArray pupilsCsv(QChar separator = u',') const; // one row per pupil
    TPrintout printout() const;

    TFolderWatch& folderWatch() { return watch; }
    QTableView* table() const { return view; }
    QLineEdit* filterField() const { return filter; }
    TGradeChart* chart() const { return gradeChart; }
    QLabel* summaryLabel() const { return summary; }
    QTreeWidget* unreadList() const { return unread; }
    QCheckBox* subfoldersBox() const { return subfolders; }

    void chooseFolder();
    void exportCsv();
    void exportPupilsCsv();
    void print();
    void saveAsPdf();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createViewMenu();
    void rescan(const QSet<QString>& writtenTo);
    void watchWhatWasRead();
    void showUnread();
    void showSummary();
    void showState();

    TReportFolder reports;
    TFolderWatch watch;
    TReportTable* model;
    TReportOrder* shown;
    QLabel* folderLabel;
    QCheckBox* subfolders;
    QLineEdit* filter;
    QTableView* view;
    QLabel* summary;
    QLabel* chartTitle;
    TGradeChart* gradeChart;
    QGroupBox* unreadBox;
    QTreeWidget* unread;
    QLabel* state;
    QTimer summaryDue; // the summary and the chart are redrawn once for a batch of row changes
};
