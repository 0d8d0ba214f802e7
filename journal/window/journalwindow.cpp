// SPDX-License-Identifier: GPL-3.0-or-later
#include "journalwindow.h"

#include "classlist.h"
#include "classsummary.h"
#include "datefilter.h"
#include "focusedcell.h"
#include "gradechart.h"
#include "gradechartpainting.h"
#include "handin.h"
#include "journalfolder.h"
#include "journalsettings.h"
#include "menukeys.h"
#include "missingpupils.h"
#include "printing.h"
#include "printout.h"
#include "pupilname.h"
#include "reception.h"
#include "receptionpanel.h"
#include "reportdelegate.h"
#include "reportorder.h"
#include "reporttable.h"
#include "savedialog.h"
#include "shownreports.h"
#include "sortheader.h"
#include "unreadfiles.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The summary and the chart follow the rows this soon.
constexpr int SummaryMs = 100;
// The columns fit the rows as they come in this often.
constexpr int ColumnsMs = 250;
// How often the progress of a read is shown.
constexpr int ProgressMs = 200;

QString title()
{
    return u"Журнал результатів"_s;
}

// The folder as the teacher knows it, the home folder as "~".
QString shownPath(const QString& path)
{
    // Both paths are compared with forward slashes, so native separators come last. The slash
    // after the home path keeps a neighbour apart: with home "/home/olia", "/home/olia/9a" becomes
    // "~/9a", while "/home/olia2/9a" stays whole. The home folder itself has nothing after it,
    // does not match and is shown in full.
    const QString home = QDir::homePath();
    return QDir::toNativeSeparators(path.startsWith(home + u'/') ? u'~' + path.mid(home.size()) : path);
}

// The folder is read on the worker while the window is being built: building it takes as long as
// reading thousands of reports.
TJournalFolder* openedEarly(const TJournalOpening& opening, QObject* parent)
{
    auto* journal = new TJournalFolder(parent);
    // Set before open(), so that the first read already begins with it.
    journal->setAlwaysReread(opening.alwaysReread);
    // QDir of an empty path means the current directory, so without this check a window opened on
    // no folder would read whatever directory the program was started in. Whether subfolders are
    // read comes from the settings here, because the check box does not exist yet;
    // createFolderRow() ticks it from the same setting.
    if (!opening.folder.isEmpty())
        journal->open(QDir(opening.folder).absolutePath(), TJournalSettings().withSubfolders());
    return journal;
}

} // namespace

// The order matters throughout. The journal is initialised before the models, which are built on
// its reports. The widgets come before the actions, since createViewMenu() sets the chart's title
// and createSortMenu() reads the table's header. The reception panel takes both menus by
// reference, so they are made before it. Signals are connected once the widgets stand, and
// showOpenedFolder() comes last because it asks the reception panel for its folder.
TJournalWindow::TJournalWindow(const TJournalOpening& opening, QWidget* parent)
    : QMainWindow(parent), journal(openedEarly(opening, this)),
      models(new TShownReports(journal->reports(), this)), unreadShown(new QSortFilterProxyModel(this))
{
    setWindowTitle(title());
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(createFolderRow(central));
    layout->addLayout(createFilterRow(central));
    layout->addWidget(createOfferBar(central));
    across = new QSplitter(Qt::Horizontal, central);
    across->addWidget(createTable(across));
    across->addWidget(createSide(across));
    down = new QSplitter(Qt::Vertical, central);
    down->addWidget(across);
    down->addWidget(createUnread(down));
    layout->addWidget(down, 1);
    setCentralWidget(central);
    createStatusBar();
    createActions();
    createClassMenu();
    receptionPanel = new TReceptionPanel(*this, *classMenu, *viewMenu);
    connect(&receptionPanel->reception(), &TReception::stateChanged, this, &TJournalWindow::showState);
    connectFolder();
    restoreLayout();
    // The read was begun by openedEarly(), so the folder is only shown here; openFolder() would
    // start reading it a second time.
    if (!journal->folder().isEmpty())
        showOpenedFolder();
}

TJournalWindow::~TJournalWindow() = default;

QLayout* TJournalWindow::createFolderRow(QWidget* parent)
{
    auto* row = new QHBoxLayout;
    folderLabel = new QLabel(parent);
    // With the width hint ignored, a long path is cut off by the label's edge instead of forcing
    // the whole window wider.
    folderLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    openButton = new QPushButton(u"&Відкрити папку…"_s, parent);
    subfolders = new QCheckBox(u"з &підпапками"_s, parent);
    subfolders->setObjectName(u"subfolders"_s);
    // Ticked before connectFolder() connects toggled, so the remembered state neither writes the
    // setting back nor opens the folder again.
    subfolders->setChecked(TJournalSettings().withSubfolders());
    row->addWidget(folderLabel, 1);
    row->addWidget(openButton);
    row->addWidget(subfolders);
    return row;
}

QLayout* TJournalWindow::createFilterRow(QWidget* parent)
{
    auto* row = new QHBoxLayout;
    auto* filterLabel = new QLabel(u"&Знайти учня:"_s, parent);
    filter = new QLineEdit(parent);
    filter->setObjectName(u"filter"_s);
    filter->setPlaceholderText(u"частина прізвища чи імені"_s);
    filter->setClearButtonEnabled(true);
    filterLabel->setBuddy(filter);
    row->addWidget(filterLabel);
    row->addWidget(filter, 1);
    filter->installEventFilter(this); // the window's shortcuts before the field's own
    createDayFilter(row, parent);
    return row;
}

QWidget* TJournalWindow::createTable(QWidget* parent)
{
    TReportOrder* shown = &models->shown();
    view = new QTableView(parent);
    view->setObjectName(u"reports"_s);
    // Replaced before the sorting, the stretching and the section moves below, since the section
    // order and those settings belong to the header object and would be lost with the old one.
    view->setHorizontalHeader(new TSortHeader(view));
    view->setItemDelegate(new TReportDelegate(view)); // the warning sign, and a name cut short in its tooltip
    view->setModel(shown);
    view->setAccessibleName(u"Звіти учнів"_s);
    new TFocusedCell(view);
    view->setSortingEnabled(true);
    view->sortByColumn(TReportTable::Pupil, Qt::AscendingOrder);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setTabKeyNavigation(false); // the arrows go from cell to cell; Tab goes on to the chart
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    // Every row has the same height, one line of text and 6 pixels, so no row has to be measured
    // when thousands come in.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setStretchLastSection(true);
    // Limits how many rows are measured when fitColumn() asks for a column's width, so the cost
    // does not grow with the folder. A wider text beyond the rows measured does not count.
    view->horizontalHeader()->setResizeContentsPrecision(200);
    // moveSection() takes visual positions. The logical number Class serves as one only while no
    // section has been moved, so this move has to stay first; the next one translates its columns
    // with visualIndex().
    view->horizontalHeader()->moveSection(TReportTable::Class, 0); // the class before its pupils
    // The computer a report came from beside its pupil, where the file name, an attempt's long
    // identifier, would push it out of sight.
    view->horizontalHeader()->moveSection(view->horizontalHeader()->visualIndex(TReportTable::Machine),
                                          view->horizontalHeader()->visualIndex(TReportTable::Pupil) + 1);
    return view;
}

QWidget* TJournalWindow::createSide(QWidget* parent)
{
    auto* side = new QWidget(parent);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    summary = new QLabel(side);
    summary->setObjectName(u"summary"_s);
    summary->setWordWrap(true);
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    chartTitle = new QLabel(side);
    chartTitle->setWordWrap(true);
    gradeChart = new TGradeChart(side);
    gradeChart->setObjectName(u"chart"_s);
    sideLayout->addWidget(summary);
    sideLayout->addWidget(chartTitle);
    sideLayout->addWidget(gradeChart, 1);
    return side;
}

QWidget* TJournalWindow::createUnread(QWidget* parent)
{
    unreadShown->setSourceModel(&journal->unread());
    unreadShown->setSortCaseSensitivity(Qt::CaseInsensitive);
    // Files added after the first sort go to their sorted place by themselves.
    unreadShown->setDynamicSortFilter(true);
    unreadBox = new QGroupBox(parent);
    auto* unreadLayout = new QVBoxLayout(unreadBox);
    unread = new QTreeView(unreadBox);
    unread->setObjectName(u"unread"_s);
    unread->setModel(unreadShown);
    unread->setAccessibleName(u"Не прочитано"_s);
    unread->setRootIsDecorated(false);
    unread->setUniformRowHeights(true);
    unread->setSortingEnabled(true);
    unread->sortByColumn(TUnreadFiles::File, Qt::AscendingOrder);
    unreadLayout->addWidget(unread);
    // Hidden until showUnreadCount() finds at least one file to list.
    unreadBox->hide();
    return unreadBox;
}

void TJournalWindow::createStatusBar()
{
    state = new QLabel(this);
    state->setObjectName(u"state"_s);
    state->setWordWrap(true);
    progress = new QProgressBar(this);
    progress->setAccessibleName(u"Читання папки"_s);
    progress->setFormat(u"Прочитано %v з %m"_s);
    // Room for a count of five digits on both sides, with six average letters to spare for the
    // bar's frame, so that the text is not cut as the numbers grow.
    progress->setMinimumWidth(fontMetrics().horizontalAdvance(u"Прочитано 10000 з 10000"_s) +
                              fontMetrics().averageCharWidth() * 6);
    progress->hide();
    statusBar()->addWidget(state, 1);
    statusBar()->addPermanentWidget(progress);
}

void TJournalWindow::connectFolder()
{
    connect(openButton, &QPushButton::clicked, this, &TJournalWindow::chooseFolder);
    // The tick is stored first, then the folder is opened again; openFolder() reads the new state
    // from the check box itself. With no folder open only the setting changes.
    connect(subfolders, &QCheckBox::toggled, this, [this](bool with) {
        TJournalSettings().setWithSubfolders(with);
        if (!folder().isEmpty())
            openFolder(folder());
    });
    // The typed text is folded by TPupilName before it is matched, and matched as a fixed string,
    // so a dot or an asterisk in it is an ordinary character and not a pattern.
    connect(filter, &QLineEdit::textChanged, this,
            [this](const QString& text) { models->shown().setFilterFixedString(TPupilName::fold(text)); });
    connect(journal, &TJournalFolder::stateChanged, this, &TJournalWindow::showState);
    connect(journal, &TJournalFolder::readProgress, this, &TJournalWindow::showProgress);
    progressDue.setSingleShot(true);
    progressDue.setInterval(ProgressMs);
    connect(&progressDue, &QTimer::timeout, this, &TJournalWindow::setProgressBar);

    // The summary and the chart are redrawn once for a batch of row changes, and while a large folder's
    // batches come in, a few times a second (the counts are kept by the order as rows change).
    summaryDue.setSingleShot(true);
    summaryDue.setInterval(SummaryMs);
    connect(&summaryDue, &QTimer::timeout, this, &TJournalWindow::showSummary);
    const TReportOrder* shown = &models->shown();
    // A timer already running is left alone. Changes at 0, 40 and 80 ms lead to one redraw at 100
    // ms; restarting the timer at each change would put the redraw off for as long as rows kept
    // coming closer together than that.
    const auto summaryLater = [this] {
        if (!summaryDue.isActive())
            summaryDue.start();
    };
    // These two signals have the same type and can share a list; modelReset, layoutChanged and
    // dataChanged have other signatures and are connected one by one.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(shown, signal, this, summaryLater);
    connect(shown, &QAbstractItemModel::modelReset, this, summaryLater);
    connect(shown, &QAbstractItemModel::layoutChanged, this, summaryLater);
    connect(shown, &QAbstractItemModel::dataChanged, this, summaryLater);
    // The count is taken from the model of unread files itself, not from the sorted proxy the tree
    // shows, so the signals are that model's too.
    const TUnreadFiles* unreadFiles = &journal->unread();
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(unreadFiles, signal, this, &TJournalWindow::showUnreadCount);
    connect(unreadFiles, &QAbstractItemModel::modelReset, this, &TJournalWindow::showUnreadCount);
    // The columns fit the rows as they come in, and a folder's rows anew.
    // Each column's texts are measured in a turn of the event loop of its own: all at once, they would
    // hold the window for tens of milliseconds on a busy machine.
    columnsDue.setSingleShot(true);
    // One pass goes through the columns by restarting its own timer: column 0 is fitted,
    // columnFitting becomes 1 and the timer starts with 0 ms, and so on. After the last column the
    // remainder brings the index back to 0 and the timer is left stopped, ready for the next pass.
    // start(0) also changes the timer's interval, which is why the start for new rows names
    // ColumnsMs each time.
    connect(&columnsDue, &QTimer::timeout, this, [this] {
        fitColumn(columnFitting, false);
        columnFitting = (columnFitting + 1) % TReportTable::ColumnCount;
        if (columnFitting > 0)
            columnsDue.start(0);
    });
    connect(shown, &QAbstractItemModel::rowsInserted, this, [this] {
        if (!columnsDue.isActive()) // not restarted: a long read still fits a few times a second
            columnsDue.start(ColumnsMs);
    });
    // A reset replaces the rows as a whole, so the widths are worked out afresh and may become
    // smaller, which a pass over added rows does not allow.
    connect(shown, &QAbstractItemModel::modelReset, this, [this] { fitColumns(true); });
    connect(&models->missing(), &TMissingPupils::offersChanged, this, &TJournalWindow::showOffer);
}

void TJournalWindow::restoreLayout()
{
    // As the window reads, the search first, where the focus is when it opens.
    const QList<QWidget*> tabOrder{
        filter, dayChoice,  fromDay, toDay,      takeOffer, view->horizontalHeader(),
        view,   gradeChart, unread,  openButton, subfolders};
    // setTabOrder() links a pair, so the chain is built from each widget and the one before it in
    // the list. All of them have to exist by now.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // The stretch factors share out the space when the window is resized later; the sizes set
    // further down are only the starting shares.
    across->setStretchFactor(0, 3);
    across->setStretchFactor(1, 2);
    across->setChildrenCollapsible(false);
    down->setStretchFactor(0, 4);
    down->setStretchFactor(1, 1);
    down->setChildrenCollapsible(false);
    const int line = fontMetrics().height();
    // Without a usable saved geometry the window is sized from the font, 200 average letters by 46
    // lines, but at most nine tenths of the screen. With letters of 7 pixels and lines of 16 that
    // is 1400 by 736; on a screen with 1366 by 728 available it becomes 1229 by 655.
    if (!restoreGeometry(TJournalSettings().geometry())) {
        const QSize wanted(fontMetrics().averageCharWidth() * 200, line * 46);
        resize(wanted.boundedTo(screen()->availableSize() * 9 / 10));
    }
    // Taken after the window has its size, since the shares are worked out from width().
    across->setSizes({width() * 3 / 5, width() * 2 / 5});
    down->setSizes({line * 36, line * 7});
    // Called directly, because the timer and the signals answer only to changes: a window with no
    // folder would otherwise stay without a summary and a state line.
    showSummary();
    showState();
}

QString TJournalWindow::lastFolder()
{
    return TJournalSettings().folder();
}

void TJournalWindow::createActions()
{
    QMenu* file = menuBar()->addMenu(u"&Файл"_s);
    QAction* open = file->addAction(u"&Відкрити папку…"_s, this, &TJournalWindow::chooseFolder);
    open->setShortcut(QKeySequence::Open);
    // Opening the folder already shown is how it is read again, so the check box is looked at anew
    // and the class list is loaded from the settings again.
    QAction* reread = file->addAction(u"&Перечитати папку"_s, this, [this] {
        if (!folder().isEmpty())
            openFolder(folder());
    });
    reread->setShortcut(QKeySequence::Refresh);
    file->addSeparator();
    QAction* csv = file->addAction(u"&Експорт у CSV…"_s, this, &TJournalWindow::exportCsv);
    csv->setShortcut(Qt::CTRL | Qt::Key_E);
    QAction* pupilsCsv =
        file->addAction(u"Експорт у CSV: &рядок на учня…"_s, this, &TJournalWindow::exportPupilsCsv);
    pupilsCsv->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_E);
    QAction* print = file->addAction(u"&Друк…"_s, this, &TJournalWindow::print);
    print->setShortcut(QKeySequence::Print);
    QAction* pdf = file->addAction(u"Зберегти в P&DF…"_s, this, &TJournalWindow::saveAsPdf);
    pdf->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_P);
    file->addAction(u"Відо&мість результатів…"_s, this, [this] {
        printHandIn(this, models->shown(), models->summary(), folder(), models->days().range());
    });
    file->addSeparator();
    QAction* quit = file->addAction(u"Ви&йти"_s, this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    QAction* findPupil = new QAction(u"&Знайти учня"_s, this);
    // createViewMenu() finds the action by this name among the window's children and puts it in
    // its menu, so the name, the parent and the order of the two steps belong together.
    findPupil->setObjectName(u"findPupil"_s);
    findPupil->setShortcut(QKeySequence::Find);
    connect(findPupil, &QAction::triggered, this, [this] {
        filter->setFocus(Qt::ShortcutFocusReason);
        filter->selectAll();
    });
    // Attached to the window itself, so that the shortcut does not depend on the menu the action
    // is added to afterwards.
    addAction(findPupil);
    reachMenusByKeyboard(*this);
    createViewMenu();
}

// Which report of a pupil counts: marked in the table, and the only one in the summary, the chart and the
// per-pupil export.
void TJournalWindow::createViewMenu()
{
    using Counting = TReportTable::Counting;
    QMenu* menu = menuBar()->addMenu(u"В&игляд"_s);
    viewMenu = menu;
    menu->addAction(findChild<QAction*>(u"findPupil"_s));
    menu->addSeparator();
    auto* group = new QActionGroup(this);
    group->setObjectName(u"counting"_s);
    for (const auto& [counting, text] : {std::pair{Counting::Last, u"Зараховувати &останній звіт учня"_s},
                                         std::pair{Counting::First, u"Зараховувати &перший звіт учня"_s},
                                         std::pair{Counting::Best, u"Зараховувати &найкращий звіт учня"_s}}) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        // setCounting() compares this number with the chosen counting to decide which item to
        // tick.
        action->setData(int(counting));
        action->setActionGroup(group);
        // triggered comes from the user's choice and not from setChecked(), so the ticks set by
        // setCounting() do not call it again.
        connect(action, &QAction::triggered, this, [this, counting] { setCounting(counting); });
    }
    // Comes after the loop, because setCounting() looks the group up by name and ticks one of its
    // actions. The remembered value thereby reaches the model, the chart's title and the menu in
    // one step.
    setCounting(TJournalSettings().counting());
    createSortMenu(menu);
}

// The one place where the counting changes, whether from the menu, the settings or a caller, so
// the stored setting, the reports, the chart's title and the ticks stay in step.
void TJournalWindow::setCounting(TReportTable::Counting counting)
{
    TJournalSettings().setCounting(counting);
    journal->reports().setCounting(counting);
    chartTitle->setText(gradeChartTitle(TReportTable::countingWord(counting)));
    for (QAction* action : findChild<QActionGroup*>(u"counting"_s)->actions())
        action->setChecked(action->data().toInt() == int(counting));
}

TReportTable::Counting TJournalWindow::counting() const
{
    return journal->reports().counting();
}

void TJournalWindow::setWithSubfolders(bool with)
{
    // Nothing more is needed here: a changed tick emits toggled, and the handler in
    // connectFolder() stores it and reads the folder again. Setting the state it already has emits
    // nothing and reads nothing.
    subfolders->setChecked(with);
}

void TJournalWindow::setAlwaysReread(bool always)
{
    journal->setAlwaysReread(always);
    showState();
}

QString TJournalWindow::folder() const
{
    return journal->folder();
}

void TJournalWindow::openFolder(const QString& path)
{
    // The path is made absolute because it serves as the key of the class list in the settings and
    // is compared with the reception's folder. An empty path would mean the current directory, so
    // the callers in this class check for it first.
    journal->open(QDir(path).absolutePath(), subfolders->isChecked());
    showOpenedFolder();
}

// Brings the window in line with the folder the journal already has: the constructor calls it
// after the early read has begun, openFolder() right after open(). It reads folder(),
// withSubfolders() and isReading() from the journal, so it must not run before the journal has
// been given the folder.
void TJournalWindow::showOpenedFolder()
{
    TJournalSettings settings;
    // The reception folder is shown while receiving; the folder to come back to is the one before it.
    const TReception& reception = receptionPanel->reception();
    const bool receiving = reception.isOn() && journal->folder() == reception.folder();
    if (!receiving)
        settings.setFolder(journal->folder());
    folderLabel->setText(u"Папка: "_s + shownPath(journal->folder()));
    folderLabel->setToolTip(QDir::toNativeSeparators(journal->folder()));
    // The class column is shown only when subfolders are read, the computer's column only while
    // this folder is receiving reports.
    view->setColumnHidden(TReportTable::Class, !journal->withSubfolders());
    view->setColumnHidden(TReportTable::Machine, !receiving);
    // The list stored for this folder replaces that of the folder before. setClassList() files it
    // under folder(), which is already the new one, so the earlier folder's list is not
    // overwritten.
    setClassList(settings.classList(journal->folder()));
    setWindowTitle(title() + u" — "_s + QFileInfo(journal->folder()).fileName());
    // A range from 0 to 0 makes the progress bar show a busy indicator instead of a share.
    if (journal->isReading())
        showProgress(0, 0); // until the read knows how many files there are
    showState();
}

void TJournalWindow::showUnreadCount()
{
    const int count = journal->unread().rowCount();
    // The column is fitted only as the box goes from hidden to shown; while it stays open, a width
    // the teacher has set is kept. isHidden() tells whether the box itself was hidden, even when
    // the window is not on the screen yet.
    if (count > 0 && unreadBox->isHidden())
        unread->resizeColumnToContents(TUnreadFiles::File);
    unreadBox->setTitle(u"Не прочитано: %1"_s.arg(count));
    unreadBox->setVisible(count > 0);
}

void TJournalWindow::showSummary()
{
    // One summary feeds both the text and the chart, so the two describe the same rows.
    const TClassSummary s = models->summary();
    summary->setText(s.text());
    gradeChart->setCounts(s.pupilsPerGrade, s.chartDescription());
}

void TJournalWindow::showState()
{
    // The panel's pointer is null until the constructor has made it; until then, and when the
    // reception has nothing to say, the journal's own state stands alone without a second line.
    const QString receiving = receptionPanel ? receptionPanel->reception().stateText() : QString();
    state->setText(receiving.isEmpty() ? journal->stateText() : journal->stateText() + u'\n' + receiving);
    progress->setVisible(journal->isReading());
}

void TJournalWindow::showProgress(int done, int total)
{
    // The latest pair is kept even when it is not drawn. For example, (0, 5000) is drawn at once
    // and starts the 200 ms timer; (300, 5000) and (900, 5000) arriving meanwhile only replace
    // each other here, and the timeout draws 900.
    progressToShow = {done, total};
    if (!progressDue.isActive() || done == 0) { // a read that begins shows so at once
        setProgressBar();
        progressDue.start(); // what comes meanwhile is shown when it ends
    }
    progress->setVisible(journal->isReading());
}

void TJournalWindow::setProgressBar()
{
    // The range goes first, since the bar ignores a value outside its range: with 0 to 100 still
    // set, 900 of 5000 would be dropped.
    progress->setRange(0, progressToShow.second);
    progress->setValue(progressToShow.first);
}

const TReportOrder& TJournalWindow::shownRows() const
{
    return models->shown();
}

QByteArray TJournalWindow::csv(QChar separator) const
{
    return models->csv(separator);
}

QByteArray TJournalWindow::pupilsCsv(QChar separator) const
{
    return models->pupilsCsv(separator);
}

TPrintout TJournalWindow::printout() const
{
    // The leading colons reach the free function; the member of the same name would hide it.
    // print() calls its free namesake the same way.
    return ::printout(QDir::toNativeSeparators(folder()), models->shown(), models->summary());
}

void TJournalWindow::chooseFolder()
{
    // A folder still being read, or out of reach, may be on a file system that does not answer.
    const bool answers = !journal->isReading() && !journal->outOfReachSince().isValid();
    // The dialog starts in the present folder only when there is one and it answers; in the other
    // cases it starts in the home folder.
    const QString start = folder().isEmpty() || !answers ? QDir::homePath() : folder();
    // A cancelled dialog gives an empty string, and the folder shown stays open.
    const QString chosen = QFileDialog::getExistingDirectory(this, u"Папка зі звітами учнів"_s, start);
    if (!chosen.isEmpty())
        openFolder(chosen);
}

void TJournalWindow::exportCsv()
{
    // Only the caption and the member that makes the bytes differ between the two exports;
    // saveCsv() calls that member through the pointer once a name is chosen.
    saveCsv(u"Експорт у CSV"_s, &TShownReports::csv);
}

void TJournalWindow::exportPupilsCsv()
{
    saveCsv(u"Експорт у CSV: рядок на учня"_s, &TShownReports::pupilsCsv);
}

// Saved where the teacher says, whole, or the earlier file stays as it was.
void TJournalWindow::saveCsv(const QString& caption, QByteArray (TShownReports::*bytes)(QChar) const)
{
    // The file is named after the folder: for "/home/olia/9a" the name offered is "9a.csv".
    const QString offered = QDir(offeredFolder()).filePath(QFileInfo(folder()).fileName() + u".csv"_s);
    // The separator is chosen together with the name, so the bytes can be made only after the
    // dialog. They hold the rows as they are then, including any that came in while it was open.
    const TCsvChoice chosen = askCsvName(this, caption, offered);
    if (chosen.name.isEmpty())
        return;
    // An empty text means success; otherwise it is the reason put into the warning.
    const QString failure = saveWhole(chosen.name, (models->*bytes)(chosen.separator));
    if (!failure.isEmpty())
        QMessageBox::warning(
            this, title(),
            u"Не вдалося записати %1: %2."_s.arg(QDir::toNativeSeparators(chosen.name), failure));
}

void TJournalWindow::print()
{
    // The dialog keeps a pointer to the printer and writes the teacher's choices into it, so the
    // printer is declared first and outlives the dialog.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(u"Друк журналу"_s);
    if (dialog.exec() == QDialog::Accepted)
        ::print(printout(), printer, this);
}

void TJournalWindow::saveAsPdf()
{
    const QString offered = QDir(offeredFolder()).filePath(QFileInfo(folder()).fileName() + u".pdf"_s);
    const QString name = askPdfName(this, offered);
    // The printout is made after the name is given, so a cancelled dialog costs nothing and the
    // pages hold the rows shown at that moment.
    if (!name.isEmpty())
        savePdf(printout(), name, this);
}

void TJournalWindow::closeEvent(QCloseEvent* event)
{
    // restoreLayout() reads this back when the next window is built.
    TJournalSettings().setGeometry(saveGeometry());
    QMainWindow::closeEvent(event);
}

void TJournalWindow::createDayFilter(QHBoxLayout* row, QWidget* parent)
{
    auto* label = new QLabel(u"&Дати:"_s, parent);
    dayChoice = new QComboBox(parent);
    dayChoice->setObjectName(u"days"_s);
    dayChoice->setAccessibleName(u"Дати звітів"_s);
    using Period = TDateRange::Period;
    // Each item carries its period as data, and showDays() reads that instead of the position, so
    // items can be reordered or renamed without touching it.
    dayChoice->addItem(u"усі дати"_s, int(Period::All));
    dayChoice->addItem(u"сьогодні"_s, int(Period::Today));
    dayChoice->addItem(u"цього тижня"_s, int(Period::ThisWeek));
    dayChoice->addItem(u"проміжок…"_s, int(Period::Range));
    label->setBuddy(dayChoice);
    // The range offered at first runs from a week ago to today: on the 15th, from the 8th to the
    // 15th.
    fromDay = new QDateEdit(QDate::currentDate().addDays(-7), parent);
    fromDay->setAccessibleName(u"Від дати"_s);
    toDay = new QDateEdit(QDate::currentDate(), parent);
    toDay->setAccessibleName(u"До дати"_s);
    for (QDateEdit* edit : {fromDay, toDay}) {
        edit->setCalendarPopup(true);
        edit->hide();
        connect(edit, &QDateEdit::dateChanged, this, &TJournalWindow::showDays);
    }
    // Connected after the items are added, because adding the first one changes the current index
    // and would call showDays() in the middle of building.
    connect(dayChoice, &QComboBox::currentIndexChanged, this, &TJournalWindow::showDays);
    // Looked at every minute rather than timed to midnight: the clock may be set or the machine asleep.
    dayTurns.setInterval(60'000);
    connect(&dayTurns, &QTimer::timeout, this, [this] {
        // daysOf is null until showDays() has run once, so the first look may call it although the
        // date has not changed; after that, only a new date does.
        if (QDate::currentDate() != daysOf)
            showDays();
    });
    dayTurns.start();
    row->addWidget(label);
    row->addWidget(dayChoice);
    row->addWidget(fromDay);
    row->addWidget(toDay);
}

void TJournalWindow::showDays()
{
    const auto period = TDateRange::Period(dayChoice->currentData().toInt());
    const bool range = period == TDateRange::Period::Range;
    fromDay->setVisible(range);
    toDay->setVisible(range);
    // The day is read once and used both for the range and for the later comparison, so a midnight
    // passing between two readings cannot leave them apart.
    daysOf = QDate::currentDate();
    models->days().setRange(TDateRange::of(period, daysOf, QLocale(), fromDay->date(), toDay->date()));
}

// A report under a name close to a missing pupil's, offered for that pupil with one click.
QWidget* TJournalWindow::createOfferBar(QWidget* parent)
{
    offerBar = new QWidget(parent);
    auto* row = new QHBoxLayout(offerBar);
    row->setContentsMargins(0, 0, 0, 0);
    offerText = new QLabel(offerBar);
    offerText->setWordWrap(true);
    takeOffer = new QPushButton(offerBar);
    takeOffer->setObjectName(u"takeOffer"_s);
    row->addWidget(offerText, 1);
    row->addWidget(takeOffer);
    offerBar->hide();
    // The list of offers is looked at again at the click, not remembered from when the bar was
    // shown, and may be empty by then. The report's name is accepted in a copy of the class list,
    // and the copy goes through setClassList(), so the settings, the reports and the missing
    // pupils all get the same list.
    connect(takeOffer, &QPushButton::clicked, this, [this] {
        const TMissingPupils& missing = models->missing();
        if (missing.offers().isEmpty())
            return;
        const TMissingPupils::Offer offer = missing.offers().constFirst();
        TClassList list = missing.classList();
        list.accept(offer.reportName, offer.pupil);
        setClassList(list);
    });
    return offerBar;
}

void TJournalWindow::showOffer()
{
    const QList<TMissingPupils::Offer>& offers = models->missing().offers();
    offerBar->setVisible(!offers.isEmpty());
    if (offers.isEmpty())
        return;
    // The first offer is shown, and the button's handler takes the first as well; both have to
    // pick the same one, or the click would accept a name the teacher has not read.
    const TMissingPupils::Offer& offer = offers.constFirst();
    offerText->setText(u"Звіт «%1» схожий на учня зі списку класу: %2."_s.arg(offer.reportName, offer.pupil));
    takeOffer->setText(u"&Так, це %1"_s.arg(offer.pupil));
    takeOffer->setAccessibleName(u"Зарахувати звіт «%1» учневі %2"_s.arg(offer.reportName, offer.pupil));
}

void TJournalWindow::createClassMenu()
{
    QMenu* menu = menuBar()->addMenu(u"&Клас"_s);
    classMenu = menu;
    QAction* paste = menu->addAction(u"&Вставити список класу"_s, this, &TJournalWindow::pasteClassList);
    paste->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_V);
    QAction* import =
        menu->addAction(u"&Імпортувати список класу…"_s, this, &TJournalWindow::importClassList);
    import->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
    // An empty list goes the same way as a full one, so the stored list is replaced too and does
    // not come back when the folder is opened again.
    menu->addAction(u"&Прибрати список класу"_s, this, [this] { setClassList({}); });
}

void TJournalWindow::setClassList(const TClassList& list)
{
    // The list is stored under the folder's path, so with no folder open it takes effect in the
    // window but is not kept.
    if (!folder().isEmpty())
        TJournalSettings().setClassList(folder(), list);
    // The reports take the aliases and the missing pupils the whole list. Changing one without the
    // other would leave the table and the list of missing pupils speaking of different names.
    journal->reports().setAliases(list.aliases());
    models->missing().setClassList(list);
    // Shown directly, since summaryDue is started by changes of the rows, and a new list need not
    // change any.
    showSummary();
}

void TJournalWindow::pasteClassList()
{
    QString error;
    const TClassList list = TClassList::fromText(QGuiApplication::clipboard()->text(), &error);
    // An error refuses the text outright; a text without an error may still hold no names, which
    // has a message of its own.
    if (!error.isEmpty())
        return void(QMessageBox::warning(this, title(), error));
    if (list.isEmpty())
        return void(QMessageBox::warning(
            this, title(), u"У буфері обміну немає імен. Скопіюйте список класу: рядок на учня."_s));
    // The list in use is handed over before it is replaced, so that names taken earlier can be
    // carried into the new one.
    setClassList(list.keepingTakenNames(models->missing().classList()));
}

void TJournalWindow::importClassList()
{
    const QString name = QFileDialog::getOpenFileName(this, u"Список класу"_s, QDir::homePath(),
                                                      u"Текст (*.txt);;Усі файли (*)"_s);
    if (name.isEmpty())
        return;
    QString error;
    const TClassList list = TClassList::read(name, error);
    // Here an empty list decides, and the error text gives the reason in the message.
    if (list.isEmpty())
        return void(QMessageBox::warning(
            this, title(), u"Список класу з %1 не взято.\n%2"_s.arg(QDir::toNativeSeparators(name), error)));
    setClassList(list.keepingTakenNames(models->missing().classList()));
}

// Sorting from the keyboard: a column and the order, as a header click sorts.
void TJournalWindow::createSortMenu(QMenu* view)
{
    QMenu* menu = view->addMenu(u"&Сортувати за"_s);
    auto* columns = new QActionGroup(menu);
    auto* orders = new QActionGroup(menu);
    // The parameter is the menu and hides the member of the same name, so the table is reached
    // through this->view.
    QHeaderView* header = this->view->horizontalHeader();
    // Walked by visual position, so the menu lists the columns in the order the table shows them;
    // the moves in createTable() have to be done before. What is stored with each action is the
    // logical number, which stays right if a section is moved later.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        QAction* action = menu->addAction(models->shown().headerData(column, Qt::Horizontal).toString());
        action->setCheckable(true);
        action->setData(column);
        action->setActionGroup(columns);
        // A column keeps the present order, and an order below keeps the present column. From
        // pupils ascending, choosing the class gives classes ascending, and choosing descending
        // then gives classes descending.
        connect(action, &QAction::triggered, this,
                [this, column] { this->view->sortByColumn(column, models->shown().sortOrder()); });
    }
    menu->addSeparator();
    for (const auto& [order, text] : {std::pair{Qt::AscendingOrder, u"За &зростанням"_s},
                                      std::pair{Qt::DescendingOrder, u"За &спаданням"_s}}) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        action->setData(int(order));
        action->setActionGroup(orders);
        connect(action, &QAction::triggered, this,
                [this, order] { this->view->sortByColumn(models->shown().sortColumn(), order); });
    }
    // Takes the ticks from the header's indicator, so a header click and the menu agree. Columns
    // hidden in the table are left out of the menu.
    const auto mark = [this, columns, orders] {
        const QHeaderView* header = this->view->horizontalHeader();
        for (QAction* action : columns->actions()) {
            action->setChecked(action->data().toInt() == header->sortIndicatorSection());
            action->setVisible(!header->isSectionHidden(action->data().toInt()));
        }
        for (QAction* action : orders->actions())
            action->setChecked(action->data().toInt() == int(header->sortIndicatorOrder()));
    };
    connect(header, &QHeaderView::sortIndicatorChanged, this, mark);
    // Hiding a column does not change the sort indicator, so the menu is also brought up to date
    // each time it opens.
    connect(menu, &QMenu::aboutToShow, this, mark);
    mark();
}

// Each column as wide as its widest text, the pupil's and the class's at most 40 average letters, so that
// one long name or a deep subfolder cannot push the others out of sight. While rows come in, columns only
// widen: a width the teacher set stays unless a text needs more.
void TJournalWindow::fitColumns(bool shrink)
{
    for (int column = 0; column < view->horizontalHeader()->count(); ++column)
        fitColumn(column, shrink);
}

void TJournalWindow::fitColumn(int column, bool shrink)
{
    // A hidden column reports a width of 0, which is no measure to compare with or to keep.
    if (view->isColumnHidden(column))
        return;
    const int nameCap = view->fontMetrics().averageCharWidth() * 40;
    // Read before the resize below, which overwrites the width the column has now.
    const int before = view->columnWidth(column);
    view->resizeColumnToContents(column);
    int wanted = view->columnWidth(column);
    if (column == TReportTable::Pupil || column == TReportTable::Class)
        wanted = std::min(wanted, nameCap);
    // With letters of 7 pixels the cap is 280. A name that needs 350 gets 280 when shrinking is
    // allowed; when it is not, a column already at 320 stays at 320, because the cap limits the
    // measured width and not the one it had.
    view->setColumnWidth(column, shrink ? wanted : std::max(wanted, before));
}

bool TJournalWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A line edit takes Ctrl+E and others for itself; in the search field the window's actions win.
    if (watched == filter && event->type() == QEvent::ShortcutOverride) {
        // Qt sends this event before it looks for a shortcut; a field that accepts it gets the key
        // as ordinary input. The pressed key with its modifiers is compared with the shortcuts of
        // every action under the window, so one added to a menu later is covered without a change
        // here.
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* action : findChildren<QAction*>())
            if (action->shortcuts().contains(pressed)) {
                // Both steps are needed: ignoring the event lets Qt go on to the shortcut, and
                // returning true keeps the field from seeing the event and accepting it after all.
                event->ignore();
                return true;
            }
    }
    return QMainWindow::eventFilter(watched, event);
}
