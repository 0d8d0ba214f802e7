// SPDX-License-Identifier: GPL-3.0-or-later
#include "journalwindow.h"

#include "classsummary.h"
#include "csvexport.h"
#include "gradechart.h"
#include "handin.h"
#include "journalfolder.h"
#include "printing.h"
#include "printout.h"
#include "quizerror.h"
#include "report.h"
#include "reportorder.h"
#include "reporttable.h"
#include "savedialog.h"
#include "unreadfiles.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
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
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

QString title()
{
    return u"Журнал результатів"_s;
}

// The journal's own settings: the last folder and whether its subfolders are read.
struct Settings : QSettings {
    // Built afresh at each use: QSettings objects with the same names share their values within
    // the process, so what one temporary sets the next one reads at once.
    Settings() : QSettings(u"storyquiz"_s, u"storyquiz-journal"_s) {}
};

// The folder as the teacher knows it, the home folder as "~".
QString shownPath(const QString& path)
{
    const QString home = QDir::homePath();
    // The slash is part of the test so that a neighbour with a longer name is not taken for the
    // home folder. With home /home/ann, /home/ann/7b is shown as ~/7b, while /home/anna/7b stays
    // whole.
    return QDir::toNativeSeparators(path.startsWith(home + u'/') ? u'~' + path.mid(home.size()) : path);
}

// Asks where to save the CSV, offering the folder's name in the documents folder and both separators
// (the file may be opened where the regional settings differ), the locale's first, and saves it there.
void saveCsv(QWidget* parent, const QString& caption, const QString& folder,
             const std::function<QByteArray(QChar separator)>& bytes)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A folder /work/7b is offered as 7b.csv in the documents folder.
    const QString offered = QDir(documents).filePath(QFileInfo(folder).fileName() + u".csv"_s);
    const QString semicolon = u"CSV, крапка з комою (*.csv)"_s;
    const QString comma = u"CSV, кома (*.csv)"_s;
    QFileDialog dialog(parent, caption);
    dialog.setNameFilters({semicolon, comma});
    // The filter's text is also how the separator is told when saving, so the strings offered and
    // those compared must be the same ones.
    dialog.selectNameFilter(csvSeparatorFor(QLocale()) == u';' ? semicolon : comma);
    dialog.setDirectory(QFileInfo(offered).path());
    dialog.selectFile(offered);
    const QString name = chosenSaveName(dialog, u"csv"_s);
    // No name means that nothing is to be saved; the bytes have not been made yet.
    if (name.isEmpty())
        return;
    try {
        // Whole, or the earlier file stays as it was.
        Report::write(name, bytes(dialog.selectedNameFilter() == semicolon ? u';' : u','));
    } catch (const TQuizError&) {
        QMessageBox::warning(parent, title(),
                             u"Не вдалося записати %1."_s.arg(QDir::toNativeSeparators(name)));
    }
}

} // namespace

// The order of the calls matters. The widgets come first, because createActions() ends in
// setCounting(), which writes the chart's title and sets the journal's counting. connectFolder()
// needs the widgets and both models, and restoreLayout() comes last, since it fills the summary
// and the state line.
TJournalWindow::TJournalWindow(QWidget* parent)
    : QMainWindow(parent), journal(new TJournalFolder(this)), shown(new TReportOrder(this)),
      unreadShown(new QSortFilterProxyModel(this))
{
    setWindowTitle(title());
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(createFolderRow(central));
    layout->addLayout(createFilterRow(central));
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
    connectFolder();
    restoreLayout();
}

TJournalWindow::~TJournalWindow() = default;

QLayout* TJournalWindow::createFolderRow(QWidget* parent)
{
    auto* row = new QHBoxLayout;
    folderLabel = new QLabel(parent);
    // With its width ignored, a long path is cut off instead of forcing the window to be wide;
    // openFolder() puts the whole path in the tooltip.
    folderLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    openButton = new QPushButton(u"&Відкрити папку…"_s, parent);
    subfolders = new QCheckBox(u"з &підпапками"_s, parent);
    // Set before toggled is connected in connectFolder(), so restoring the tick opens no folder
    // and writes no setting.
    subfolders->setChecked(Settings().value(u"withSubfolders"_s, false).toBool());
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
    filter->setPlaceholderText(u"частина прізвища чи імені"_s);
    filter->setClearButtonEnabled(true);
    // The buddy is what lets the label's mnemonic move the focus to the field.
    filterLabel->setBuddy(filter);
    row->addWidget(filterLabel);
    row->addWidget(filter, 1);
    return row;
}

QWidget* TJournalWindow::createTable(QWidget* parent)
{
    shown->setSourceModel(&journal->reports());
    // The search looks at this role in the Pupil column alone. What is typed goes through
    // TReportTable::folded() in connectFolder() before it is compared.
    shown->setFilterRole(TReportTable::FilterRole);
    shown->setFilterKeyColumn(TReportTable::Pupil);
    // Rows are sorted and filtered again as reports come and change, so a new report takes its
    // place without a call from here.
    shown->setDynamicSortFilter(true);
    view = new QTableView(parent);
    view->setModel(shown);
    view->setAccessibleName(u"Звіти учнів"_s);
    view->setSortingEnabled(true);
    // Sorting by header clicks is on already; this sets the order the table starts with.
    view->sortByColumn(TReportTable::Pupil, Qt::AscendingOrder);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    // All rows have one fixed height taken from the font, so none has to be measured as a large
    // folder is read.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setStretchLastSection(true);
    // Fitting the columns looks at about 200 rows, not at the whole class folder, as it is done
    // while rows are arriving.
    view->horizontalHeader()->setResizeContentsPrecision(200);
    // This moves the column on the screen only: its number in the model stays TReportTable::Class,
    // so sorting and hiding still go by that. No section has been moved before, so the number is
    // also its place here.
    view->horizontalHeader()->moveSection(TReportTable::Class, 0); // the class before its pupils
    return view;
}

QWidget* TJournalWindow::createSide(QWidget* parent)
{
    auto* side = new QWidget(parent);
    auto* sideLayout = new QVBoxLayout(side);
    // The layout has no margins of its own, so the panel lines up with the table beside it.
    sideLayout->setContentsMargins(0, 0, 0, 0);
    summary = new QLabel(side);
    summary->setWordWrap(true);
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    chartTitle = new QLabel(side);
    chartTitle->setWordWrap(true);
    gradeChart = new TGradeChart(side);
    sideLayout->addWidget(summary);
    sideLayout->addWidget(chartTitle);
    sideLayout->addWidget(gradeChart, 1);
    return side;
}

QWidget* TJournalWindow::createUnread(QWidget* parent)
{
    // The proxy gives the list a sorted order of its own. TUnreadFiles puts new rows last and
    // fills a gap with its last row, so its own order means nothing to the teacher.
    unreadShown->setSourceModel(&journal->unread());
    unreadShown->setSortCaseSensitivity(Qt::CaseInsensitive);
    unreadShown->setDynamicSortFilter(true);
    unreadBox = new QGroupBox(parent);
    auto* unreadLayout = new QVBoxLayout(unreadBox);
    unread = new QTreeView(unreadBox);
    unread->setModel(unreadShown);
    unread->setAccessibleName(u"Не прочитано"_s);
    unread->setRootIsDecorated(false);
    // One height for each row spares the view from measuring them one by one.
    unread->setUniformRowHeights(true);
    unread->setSortingEnabled(true);
    unread->sortByColumn(TUnreadFiles::File, Qt::AscendingOrder);
    unreadLayout->addWidget(unread);
    // Hidden until showUnreadCount() finds a file to list.
    unreadBox->hide();
    return unreadBox;
}

void TJournalWindow::createStatusBar()
{
    state = new QLabel(this);
    state->setWordWrap(true);
    progress = new QProgressBar(this);
    progress->setAccessibleName(u"Читання папки"_s);
    progress->setFormat(u"Прочитано %v з %m"_s);
    // Room is kept for five-digit counts and a margin of six characters, so the text fits as the
    // numbers grow.
    progress->setMinimumWidth(fontMetrics().horizontalAdvance(u"Прочитано 10000 з 10000"_s) + fontMetrics().averageCharWidth() * 6);
    progress->hide();
    statusBar()->addWidget(state, 1);
    // A permanent widget stays at the right end and is not covered by temporary messages; the
    // state text takes the rest of the width.
    statusBar()->addPermanentWidget(progress);
}

void TJournalWindow::connectFolder()
{
    connect(openButton, &QPushButton::clicked, this, &TJournalWindow::chooseFolder);
    // This runs for a click and for setWithSubfolders() alike. The choice is saved even with no
    // folder open; an open one is opened again, since the choice is passed on only there.
    connect(subfolders, &QCheckBox::toggled, this, [this](bool with) {
        Settings().setValue(u"withSubfolders"_s, with);
        if (!folder().isEmpty())
            openFolder(folder());
    });
    connect(filter, &QLineEdit::textChanged, this,
            [this](const QString& text) { shown->setFilterFixedString(TReportTable::folded(text)); });
    connect(journal, &TJournalFolder::stateChanged, this, &TJournalWindow::showState);
    connect(journal, &TJournalFolder::readProgress, this, &TJournalWindow::showProgress);

    // The summary and the chart are redrawn once for a batch of row changes.
    summaryDue.setSingleShot(true);
    // With a zero interval the timer fires once control is back in the event loop. Each further
    // start before that just restarts it, so 500 rows inserted in one go lead to one
    // showSummary().
    summaryDue.setInterval(0);
    connect(&summaryDue, &QTimer::timeout, this, &TJournalWindow::showSummary);
    // start() is overloaded, and the empty qOverload picks the one without arguments, so the row
    // numbers the signals carry are dropped.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(shown, signal, &summaryDue, qOverload<>(&QTimer::start));
    connect(shown, &QAbstractItemModel::modelReset, &summaryDue, qOverload<>(&QTimer::start));
    connect(shown, &QAbstractItemModel::layoutChanged, &summaryDue, qOverload<>(&QTimer::start));
    // A grade or a counted mark may change with no row coming or going, so changed data redraws
    // the summary too.
    connect(shown, &QAbstractItemModel::dataChanged, &summaryDue, qOverload<>(&QTimer::start));
    const TUnreadFiles* unreadFiles = &journal->unread();
    // The count is taken from the files themselves, not from the sorted proxy. dataChanged is left
    // out here, as a new reason does not alter how many there are.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(unreadFiles, signal, this, &TJournalWindow::showUnreadCount);
    connect(unreadFiles, &QAbstractItemModel::modelReset, this, &TJournalWindow::showUnreadCount);
    // The columns fit the first rows read.
    connect(shown, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first) {
        if (first == 0)
            view->resizeColumnsToContents();
    });
}

void TJournalWindow::restoreLayout()
{
    // Each call places its second widget right after its first, so the pairs have to be set in
    // this order to form one chain from the search field to the subfolders box.
    setTabOrder(filter, view);
    setTabOrder(view, gradeChart);
    setTabOrder(gradeChart, unread);
    setTabOrder(unread, openButton);
    setTabOrder(openButton, subfolders);
    // The stretch factors share out the space when the window is resized; the sizes it starts with
    // are set below.
    across->setStretchFactor(0, 3);
    across->setStretchFactor(1, 2);
    across->setChildrenCollapsible(false);
    down->setStretchFactor(0, 4);
    down->setStretchFactor(1, 1);
    down->setChildrenCollapsible(false);
    const int line = fontMetrics().height();
    // restoreGeometry() returns false when nothing usable is stored, as on the first start, and
    // then a size is worked out from the font.
    if (!restoreGeometry(Settings().value(u"geometry"_s).toByteArray())) {
        const QSize wanted(fontMetrics().averageCharWidth() * 200, line * 46);
        resize(wanted.boundedTo(screen()->availableSize() * 9 / 10));
    }
    // Set after the window has its size, because the shares are worked out from width().
    across->setSizes({width() * 3 / 5, width() * 2 / 5});
    down->setSizes({line * 36, line * 7});
    // Shown once by hand, so the labels are filled before any signal from the models arrives.
    showSummary();
    showState();
}

// Empty when no folder has been opened yet; openFolder() stores the value.
QString TJournalWindow::lastFolder()
{
    return Settings().value(u"folder"_s).toString();
}

void TJournalWindow::createActions()
{
    QMenu* file = menuBar()->addMenu(u"&Файл"_s);
    QAction* open = file->addAction(u"&Відкрити папку…"_s, this, &TJournalWindow::chooseFolder);
    open->setShortcut(QKeySequence::Open);
    // Rereading is opening the same folder again, so it takes the checkbox as it stands now. With
    // no folder the call is left out: an empty path would mean the program's working directory.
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
    // The rows are handed over as shown, so the search and the order in the table hold here too.
    file->addAction(u"Відо&мість результатів…"_s, this, [this] { printHandIn(this, *shown, folder()); });
    file->addSeparator();
    QAction* quit = file->addAction(u"Ви&йти"_s, this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    QAction* findPupil = new QAction(this);
    findPupil->setShortcut(QKeySequence::Find);
    connect(findPupil, &QAction::triggered, this, [this] {
        filter->setFocus(Qt::ShortcutFocusReason);
        // The old text is selected so that typing replaces it.
        filter->selectAll();
    });
    // The action is in no menu, so it has to be added to the window for its shortcut to work.
    addAction(findPupil);
    createViewMenu();
}

// Which report of a pupil counts: marked in the table, and the only one in the summary, the chart and the
// per-pupil export.
void TJournalWindow::createViewMenu()
{
    using Counting = TReportTable::Counting;
    QMenu* menu = menuBar()->addMenu(u"В&игляд"_s);
    auto* group = new QActionGroup(this);
    // setCounting() finds the group by this name, so the two must agree.
    group->setObjectName(u"counting"_s);
    for (const auto& [counting, text] : {std::pair{Counting::Last, u"Зараховувати &останній звіт учня"_s},
                                         std::pair{Counting::First, u"Зараховувати &перший звіт учня"_s},
                                         std::pair{Counting::Best, u"Зараховувати &найкращий звіт учня"_s}}) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        // The value is kept with the action so that setCounting() can tell which one to tick.
        action->setData(int(counting));
        action->setActionGroup(group);
        // Connected to triggered, not toggled: setCounting() ticks the actions itself, and
        // setChecked() does not emit triggered, so the call does not come back here.
        connect(action, &QAction::triggered, this, [this, counting] { setCounting(counting); });
    }
    // Comes after the loop, as the actions must exist to be ticked. A saved choice is applied in
    // the same way as one picked from the menu.
    setCounting(TReportTable::countingNamed(Settings().value(u"counting"_s).toString()));
}

// The one way to change the counting from this window: the setting, the table, the chart's title
// and the menu are kept in step here. Setting it on the table directly would leave the other three
// behind.
void TJournalWindow::setCounting(TReportTable::Counting counting)
{
    Settings().setValue(u"counting"_s, TReportTable::settingName(counting));
    journal->reports().setCounting(counting);
    chartTitle->setText(u"Учнів за оцінкою (%1 звіт кожного):"_s.arg(TReportTable::countingWord(counting)));
    for (QAction* action : findChild<QActionGroup*>(u"counting"_s)->actions())
        action->setChecked(action->data().toInt() == int(counting));
}

TReportTable::Counting TJournalWindow::counting() const
{
    return journal->reports().counting();
}

// A real change emits toggled, which saves the choice and opens the folder again; setting the same
// value does nothing.
void TJournalWindow::setWithSubfolders(bool with)
{
    subfolders->setChecked(with);
}

void TJournalWindow::setAlwaysReread(bool always)
{
    journal->setAlwaysReread(always);
    // The state text comes from the journal, so it is asked for again after the change.
    showState();
}

QString TJournalWindow::folder() const
{
    return journal->folder();
}

void TJournalWindow::openFolder(const QString& path)
{
    // Made absolute before it is stored, so the next start finds the folder whatever the working
    // directory is then.
    const QString absolute = QDir(path).absolutePath();
    Settings().setValue(u"folder"_s, absolute);
    // What follows reads the folder and its subfolder mode back from the journal, so it has to
    // come after this call.
    journal->open(absolute, subfolders->isChecked());
    folderLabel->setText(u"Папка: "_s + shownPath(journal->folder()));
    folderLabel->setToolTip(QDir::toNativeSeparators(journal->folder()));
    // The class column is of use only when subfolders are read as well.
    view->setColumnHidden(TReportTable::Class, !journal->withSubfolders());
    setWindowTitle(title() + u" — "_s + QFileInfo(journal->folder()).fileName());
    showState();
}

void TJournalWindow::showUnreadCount()
{
    const int count = journal->unread().rowCount();
    // The width is fitted just as the box is about to appear, so a column the teacher has resized
    // is left alone while files come and go. The test must precede setVisible() below.
    if (count > 0 && unreadBox->isHidden())
        unread->resizeColumnToContents(TUnreadFiles::File);
    unreadBox->setTitle(u"Не прочитано: %1"_s.arg(count));
    unreadBox->setVisible(count > 0);
}

void TJournalWindow::showSummary()
{
    // Worked out from the rows shown, so a search narrows the summary and the chart along with the
    // table.
    const TClassSummary s = TClassSummary::of(*shown);
    summary->setText(s.text());
    gradeChart->setCounts(s.pupilsPerGrade, s.chartDescription());
}

void TJournalWindow::showState()
{
    state->setText(journal->stateText());
    progress->setVisible(journal->isReading());
}

void TJournalWindow::showProgress(int done, int total)
{
    // The range goes first, because QProgressBar ignores a value outside it: with the range still
    // 0 to 50, a value of 60 out of 80 would be lost.
    progress->setRange(0, total);
    progress->setValue(done);
    // Asked at each step, so the bar goes away with the last one if the journal is no longer
    // reading.
    progress->setVisible(journal->isReading());
}

QByteArray TJournalWindow::csv(QChar separator) const
{
    return csvOf(*shown, separator);
}

QByteArray TJournalWindow::pupilsCsv(QChar separator) const
{
    return pupilsCsvOf(*shown, separator);
}

TPrintout TJournalWindow::printout() const
{
    // The leading colons are needed: inside the class the plain name means this method, which
    // hides the function.
    return ::printout(QDir::toNativeSeparators(folder()), *shown, TClassSummary::of(*shown));
}

void TJournalWindow::chooseFolder()
{
    // A folder still being read, or out of reach, may be on a file system that does not answer.
    const bool answers = !journal->isReading() && !journal->outOfReachSince().isValid();
    // The dialog lists the folder it starts in and could hang on one that does not answer, so it
    // then starts at home.
    const QString start = folder().isEmpty() || !answers ? QDir::homePath() : folder();
    const QString chosen = QFileDialog::getExistingDirectory(this, u"Папка зі звітами учнів"_s, start);
    // A cancelled dialog returns an empty path, and the folder now open stays.
    if (!chosen.isEmpty())
        openFolder(chosen);
}

void TJournalWindow::exportCsv()
{
    // The bytes are asked for after the dialog has closed, so the file holds the rows as they are
    // at that moment, with the separator chosen there.
    saveCsv(this, u"Експорт у CSV"_s, folder(), [this](QChar separator) { return csv(separator); });
}

void TJournalWindow::exportPupilsCsv()
{
    saveCsv(this, u"Експорт у CSV: рядок на учня"_s, folder(),
            [this](QChar separator) { return pupilsCsv(separator); });
}

void TJournalWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(u"Друк журналу"_s);
    // The printout is made after the dialog is accepted, so rows that changed while it was open
    // are printed as they are now.
    if (dialog.exec() == QDialog::Accepted)
        ::print(printout(), printer, this);
}

void TJournalWindow::saveAsPdf()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A folder /work/7b is offered as 7b.pdf.
    const QString offered = QDir(documents).filePath(QFileInfo(folder()).fileName() + u".pdf"_s);
    const QString name = askPdfName(this, offered);
    // With no name chosen, no printout is made.
    if (!name.isEmpty())
        savePdf(printout(), name, this);
}

void TJournalWindow::closeEvent(QCloseEvent* event)
{
    // Stored while the window still has its final size and place; restoreLayout() reads it at the
    // next start.
    Settings().setValue(u"geometry"_s, saveGeometry());
    QMainWindow::closeEvent(event);
}
