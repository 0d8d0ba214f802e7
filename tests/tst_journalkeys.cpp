// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's window by keyboard and at a glance: every shortcut from the search field, F10 and Alt,
// sorting from the menu and from the header, columns that fit the rows as they come, the class list's missing
// pupils as rows and the days shown.
#include "classlist.h"
#include "datefilter.h"
#include "enginesupport.h"
#include "journalfolder.h"
#include "journalparts.h"
#include "journalwindow.h"
#include "missingpupils.h"
#include "printout.h"
#include "reporttable.h"
#include "sortheader.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every wait is for a condition; this is only the ceiling, for a busy machine.
constexpr int Ceiling = 30'000;

void writeReport(const QString& path, const QString& surname, const QString& givenName, int correct,
                 const QDateTime& moment)
{
    Report::write(
        path, Report::compose({surname, givenName, QString::number(correct), QString::number(12 - correct),
                               moment.toString(u"dd.MM.yy"_s), moment.toString(u"HH:mm:ss"_s)}));
}

bool readWhole(const TJournalWindow& journal)
{
    return QTest::qWaitFor([&] { return !journal.journalFolder().isReading(); }, Ceiling);
}

QStringList shownPupils(const TJournalWindow& journal)
{
    QStringList pupils;
    const QAbstractItemModel& rows = journal.shownRows();
    for (int row = 0; row < rows.rowCount(); ++row)
        pupils << rows.index(row, TReportTable::Pupil).data().toString() + u": "_s +
                      rows.index(row, TReportTable::Grade).data().toString();
    return pupils;
}

// The window's action with this shortcut.
QAction* actionFor(const TJournalWindow& journal, const QKeySequence& keys)
{
    for (QAction* action : journal.findChildren<QAction*>())
        if (action->shortcuts().contains(keys))
            return action;
    return nullptr;
}

// What a screen reader finds focused in the header: the column and how the table is sorted by it.
QString focusedColumn(QHeaderView* header)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(header);
    QAccessibleInterface* column = iface ? iface->focusChild() : nullptr;
    if (!column || column->role() != QAccessible::ColumnHeader || !column->state().focused)
        return {};
    return column->text(QAccessible::Name);
}

// A desktop style that leaves the menu bar to F10.
class TStyleWithoutAlt : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

class TestJournalKeys : public QObject
{
    Q_OBJECT

private slots:
    // Where the focus is when the journal opens: every shortcut still reaches its action.
    void shortcutsFromTheSearchField_data()
    {
        QTest::addColumn<QString>("text");
        for (const QString& text :
             {u"&Відкрити папку…"_s, u"&Перечитати папку"_s, u"&Експорт у CSV…"_s,
              u"Експорт у CSV: &рядок на учня…"_s, u"&Друк…"_s, u"Зберегти в P&DF…"_s, u"Ви&йти"_s,
              u"&Знайти учня"_s, u"&Вставити список класу"_s, u"&Імпортувати список класу…"_s})
            QTest::newRow(qPrintable(text)) << text;
    }
    void shortcutsFromTheSearchField()
    {
        QFETCH(QString, text);
        TJournalWindow journal;
        journal.show();
        QVERIFY(QTest::qWaitForWindowActive(&journal));
        QAction* action = nullptr;
        for (QAction* a : journal.findChildren<QAction*>())
            if (a->text() == text)
                action = a;
        QVERIFY(action);
        const QKeySequence keys = action->shortcut();
        if (keys.isEmpty())
            QSKIP("This platform has no key for it");
        // Only whether the key reaches the action: what it does (a dialog, quitting) is tested elsewhere.
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        QSignalSpy triggered(action, &QAction::triggered);
        filterField(journal)->setFocus();
        filterField(journal)->setText(u"шевченко"_s);
        QTRY_VERIFY_WITH_TIMEOUT(filterField(journal)->hasFocus(), Ceiling);
        QTest::keySequence(filterField(journal), keys);
        QCOMPARE(triggered.count(), 1);
        QCOMPARE(filterField(journal)->text(), u"шевченко"_s);
    }

    // The field keeps keys of its own for itself (Ctrl+E goes to the line's end on X11 desktops, which
    // this platform leaves out); a key the window has an action for is the window's. Ctrl+A, which the
    // field takes on every platform, stands for them here.
    void theWindowsKeyWinsInTheField()
    {
        TJournalWindow journal;
        auto* action = new QAction(&journal); // the window owns it
        action->setShortcut(QKeySequence::SelectAll);
        journal.addAction(action);
        journal.show();
        QVERIFY(QTest::qWaitForWindowActive(&journal));
        QSignalSpy triggered(action, &QAction::triggered);
        filterField(journal)->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(filterField(journal)->hasFocus(), Ceiling);
        QTest::keySequence(filterField(journal), QKeySequence::SelectAll);
        QCOMPARE(triggered.count(), 1);
        // Keys the window has no action for stay the field's.
        filterField(journal)->setText(u"шевченко"_s);
        QTest::keySequence(filterField(journal), QKeySequence::MoveToStartOfLine);
        QCOMPARE(filterField(journal)->cursorPosition(), 0);
    }

    // Each action with a shortcut is in a menu, where the shortcut is shown beside it.
    void everyShortcutIsInAMenu()
    {
        TJournalWindow journal;
        QStringList outside;
        for (QAction* action : journal.findChildren<QAction*>()) {
            if (action->shortcut().isEmpty() || action->shortcut() == QKeySequence(u"F10"_s))
                continue;
            const QObjectList in = action->associatedObjects();
            if (std::none_of(in.begin(), in.end(), [](QObject* o) { return qobject_cast<QMenu*>(o); }))
                outside << action->shortcut().toString();
        }
        QCOMPARE(outside, QStringList());
    }

    // F10 opens the first menu, as on most desktops.
    void f10OpensTheMenu()
    {
        TJournalWindow journal;
        journal.show();
        QVERIFY(QTest::qWaitForWindowActive(&journal));
        filterField(journal)->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(filterField(journal)->hasFocus(), Ceiling);
        QTest::keyClick(filterField(journal), Qt::Key_F10);
        QTRY_COMPARE_WITH_TIMEOUT(journal.menuBar()->activeAction(),
                                  journal.menuBar()->actions().constFirst(), Ceiling);
    }

    // Sorting from the menu: each column, either way, and the menu shows what the header shows.
    void sortsFromTheMenu()
    {
        TJournalWindow journal;
        QMenu* sortBy = nullptr;
        for (QMenu* menu : journal.findChildren<QMenu*>())
            if (menu->title() == u"&Сортувати за"_s)
                sortBy = menu;
        QVERIFY(sortBy);
        QStringList columns;
        for (QAction* action : sortBy->actions())
            if (!action->isSeparator())
                columns << action->text();
        QCOMPARE(columns,
                 (QStringList{u"Клас"_s, u"Учень"_s, u"Комп’ютер"_s, u"Вірних"_s, u"Невірних"_s, u"Оцінка"_s,
                              u"Дата"_s, u"Час"_s, u"Файл"_s, u"За &зростанням"_s, u"За &спаданням"_s}));
        const auto action = [&](const QString& text) {
            for (QAction* a : sortBy->actions())
                if (a->text() == text)
                    return a;
            return static_cast<QAction*>(nullptr);
        };
        action(u"Дата"_s)->trigger();
        QCOMPARE(journal.shownRows().sortColumn(), int(TReportTable::Date));
        action(u"За &спаданням"_s)->trigger();
        QCOMPARE(journal.shownRows().sortOrder(), Qt::DescendingOrder);
        QCOMPARE(journal.shownRows().sortColumn(), int(TReportTable::Date));
        table(journal)->sortByColumn(TReportTable::Grade, Qt::AscendingOrder); // a header click
        QVERIFY(action(u"Оцінка"_s)->isChecked());
        QVERIFY(action(u"За &зростанням"_s)->isChecked());
        QVERIFY(!action(u"Дата"_s)->isChecked());
    }

    // The header by keyboard: Tab reaches it from the search field, the arrows pick a column (the hidden
    // class column left out), Space or Enter sorts by it as a click does; the header's accessible name says
    // where the keys are and how the table is sorted.
    void sortsFromTheHeader_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QString>("heard");
        QTest::addColumn<QString>("first");
        QTest::newRow("Space on the sorted column turns it round")
            << QList<int>{Qt::Key_Space} << int(TReportTable::Pupil) << Qt::DescendingOrder
            << u"Учень, сортування за спаданням"_s << u"Шевченко Тарас"_s;
        QTest::newRow("Right, Enter")
            << QList<int>{Qt::Key_Right, Qt::Key_Return} << int(TReportTable::Correct) << Qt::AscendingOrder
            << u"Вірних, сортування за зростанням"_s << u"Франко Іван"_s;
        QTest::newRow("Right, Enter twice")
            << QList<int>{Qt::Key_Right, Qt::Key_Enter, Qt::Key_Enter} << int(TReportTable::Correct)
            << Qt::DescendingOrder << u"Вірних, сортування за спаданням"_s << u"Українка Леся"_s;
        QTest::newRow("End, Space") << QList<int>{Qt::Key_End, Qt::Key_Space} << int(TReportTable::File)
                                    << Qt::AscendingOrder << u"Файл, сортування за зростанням"_s
                                    << u"Українка Леся"_s;
        QTest::newRow("Home skips the hidden class column")
            << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Home, Qt::Key_Left, Qt::Key_Space}
            << int(TReportTable::Pupil) << Qt::DescendingOrder << u"Учень, сортування за спаданням"_s
            << u"Шевченко Тарас"_s;
        QTest::newRow("only moving sorts nothing")
            << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << int(TReportTable::Pupil)
            << Qt::AscendingOrder << u"Оцінка"_s << u"Українка Леся"_s;
    }
    void sortsFromTheHeader()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        QFETCH(QString, heard);
        QFETCH(QString, first);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        const QDateTime now = QDateTime::currentDateTime();
        writeReport(folder.filePath(u"c.rtf"_s), u"Шевченко"_s, u"Тарас"_s, 9, now);
        writeReport(folder.filePath(u"a.rtf"_s), u"Українка"_s, u"Леся"_s, 12, now);
        writeReport(folder.filePath(u"b.rtf"_s), u"Франко"_s, u"Іван"_s, 6, now);
        TJournalWindow journal;
        journal.openFolder(dir.path());
        journal.show();
        QVERIFY(QTest::qWaitForWindowActive(&journal));
        QVERIFY(readWhole(journal));
        QTRY_COMPARE_WITH_TIMEOUT(journal.shownRows().rowCount(), 3, Ceiling);

        QHeaderView* header = table(journal)->horizontalHeader();
        filterField(journal)->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(filterField(journal)->hasFocus(), Ceiling);
        for (int tab = 0; tab < 20 && !header->hasFocus(); ++tab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(header->hasFocus(), "Tab never reaches the header");
        QCOMPARE(focusedColumn(header), u"Учень, сортування за зростанням"_s);
        for (const int key : keys)
            QTest::keyClick(header, Qt::Key(key));
        QCOMPARE(journal.shownRows().sortColumn(), column);
        QCOMPARE(journal.shownRows().sortOrder(), order);
        QCOMPARE(header->sortIndicatorSection(), column);
        QCOMPARE(focusedColumn(header), heard);
        // Seen as well: the column the keys are on is framed in the highlight colour, no other.
        const int keysOn = static_cast<TSortHeader*>(header)->currentColumn();
        const QImage shown = header->viewport()->grab().toImage();
        const QRgb highlight = header->palette().color(QPalette::Highlight).rgb();
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            const qreal scale = shown.devicePixelRatio();
            int framed = 0;
            for (int x = header->sectionViewportPosition(column) * scale;
                 x < (header->sectionViewportPosition(column) + header->sectionSize(column)) * scale; ++x)
                for (int y = 0; y < shown.height(); ++y)
                    framed += shown.pixel(x, y) == highlight;
            QVERIFY2((framed > 0) == (column == keysOn), qPrintable(QString::number(column)));
        }
        QCOMPARE(journal.shownRows().index(0, TReportTable::Pupil).data().toString(), first);
        QVERIFY(header->hasFocus());
    }

    // A screen reader reads the header as its columns in the order shown, the hidden class column left out,
    // and sorts by one with its press action, as a click does.
    void headerColumnsToAScreenReader()
    {
        QTemporaryDir dir;
        TJournalWindow journal;
        journal.openFolder(dir.path());
        QHeaderView* header = table(journal)->horizontalHeader();
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(header);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), u"Заголовки стовпців"_s);
        QStringList columns;
        QAccessibleInterface* grade = nullptr;
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface* column = iface->child(i);
            QVERIFY(column && column->role() == QAccessible::ColumnHeader);
            QCOMPARE(iface->indexOfChild(column), i);
            QCOMPARE(column->parent(), iface);
            if (column->state().invisible)
                continue;
            columns << column->text(QAccessible::Name);
            if (columns.last() == u"Оцінка"_s)
                grade = column;
        }
        QCOMPARE(columns, (QStringList{u"Учень, сортування за зростанням"_s, u"Вірних"_s,
                                       u"Невірних"_s, u"Оцінка"_s, u"Дата"_s, u"Час"_s, u"Файл"_s}));
        QVERIFY(grade && grade->actionInterface());
        grade->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(journal.shownRows().sortColumn(), int(TReportTable::Grade));
        QCOMPARE(journal.shownRows().sortOrder(), Qt::AscendingOrder);
        QCOMPARE(grade->text(QAccessible::Name), u"Оцінка, сортування за зростанням"_s);
        grade->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(journal.shownRows().sortOrder(), Qt::DescendingOrder);
    }

    // Tab goes through the window, not through every cell: from the table on to the chart, and back.
    void tabLeavesTheTable()
    {
        QTemporaryDir dir;
        const QDateTime now = QDateTime::currentDateTime();
        for (const auto& [file, surname] : {std::pair{u"a.rtf"_s, u"Шевченко"_s}, {u"b.rtf"_s, u"Франко"_s}})
            writeReport(QDir(dir.path()).filePath(file), surname, u"Іван"_s, 9, now);
        TJournalWindow journal;
        journal.openFolder(dir.path());
        journal.show();
        QVERIFY(QTest::qWaitForWindowActive(&journal));
        QVERIFY(readWhole(journal));
        QTRY_COMPARE_WITH_TIMEOUT(journal.shownRows().rowCount(), 2, Ceiling);
        table(journal)->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(table(journal)->hasFocus(), Ceiling);
        QTest::keyClick(table(journal), Qt::Key_Tab);
        QTRY_VERIFY_WITH_TIMEOUT(chart(journal)->hasFocus(), Ceiling);
        QTest::keyClick(chart(journal), Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY_WITH_TIMEOUT(table(journal)->hasFocus(), Ceiling);
        QTest::keyClick(table(journal), Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY_WITH_TIMEOUT(table(journal)->horizontalHeader()->hasFocus(), Ceiling);
    }

    // Alt pressed and let go alone opens the menu bar, as F10 does, also where the desktop's style
    // (Adwaita's) has no such thing.
    void altOpensTheMenu_data()
    {
        QTest::addColumn<bool>("styleWithoutIt");
        QTest::newRow("this machine's style") << false;
        QTest::newRow("a style without Alt") << true;
    }
    void altOpensTheMenu()
    {
        QFETCH(bool, styleWithoutIt);
        const QString before = QApplication::style()->name();
        const auto restore = qScopeGuard([&] { QApplication::setStyle(before); });
        if (styleWithoutIt)
            QApplication::setStyle(new TStyleWithoutAlt);
        TJournalWindow journal;
        journal.show();
        QVERIFY(QTest::qWaitForWindowActive(&journal));
        filterField(journal)->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(filterField(journal)->hasFocus(), Ceiling);
        QTest::keyPress(filterField(journal), Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(filterField(journal), Qt::Key_Alt, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(journal.menuBar()->activeAction(),
                                  journal.menuBar()->actions().constFirst(), Ceiling);
        QVERIFY(journal.menuBar()->hasFocus());
        QTest::keyClick(journal.menuBar(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(filterField(journal)->hasFocus(), Ceiling);
    }

    // Opened on an empty folder at the start of a lesson: the columns widen for the names that come in,
    // and a very long one stops at 40 average letters, the columns after it in sight.
    void columnsFitTheRowsAsTheyCome()
    {
        QTemporaryDir dir;
        TJournalWindow journal;
        journal.resize(1000, 600);
        journal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&journal));
        journal.openFolder(dir.path());
        QVERIFY(readWhole(journal));
        const QTableView* view = table(journal);
        const QFontMetrics metrics = view->fontMetrics();
        const QString name = u"Шевченко-Квітчинська Олександра"_s;
        writeReport(QDir(dir.path()).filePath(u"1.rtf"_s), u"Шевченко-Квітчинська"_s, u"Олександра"_s, 9,
                    QDateTime::currentDateTime());
        QTRY_COMPARE_WITH_TIMEOUT(journal.shownRows().rowCount(), 1, Ceiling);
        QTRY_VERIFY_WITH_TIMEOUT(view->columnWidth(TReportTable::Pupil) >= metrics.horizontalAdvance(name),
                                 Ceiling);
        const int cap = metrics.averageCharWidth() * 40;
        const QString longName = u"Довгопрізвищенко-Найдовшенко-Пребагатоскладовенко"_s;
        const QString longGiven = u"Олександра-Анастасія-Катерина-Єлизавета"_s;
        QVERIFY(metrics.horizontalAdvance(longName + u' ' + longGiven) > cap);
        writeReport(QDir(dir.path()).filePath(u"2.rtf"_s), longName, longGiven, 12,
                    QDateTime::currentDateTime());
        QTRY_COMPARE_WITH_TIMEOUT(journal.shownRows().rowCount(), 2, Ceiling);
        QTRY_COMPARE_WITH_TIMEOUT(view->columnWidth(TReportTable::Pupil), cap, Ceiling);
        QVERIFY(view->columnViewportPosition(TReportTable::Grade) + view->columnWidth(TReportTable::Grade) <=
                view->viewport()->width());
    }

    // The class list: its pupils with no report are rows "не здано", read as rows of the table; the
    // summary counts who handed in; a close name is taken with one click; the list is the folder's.
    void showsTheClassList()
    {
        QTemporaryDir dir;
        const QDir folder(dir.path());
        const QDateTime now = QDateTime::currentDateTime();
        writeReport(folder.filePath(u"1.rtf"_s), u"Шевченко"_s, u"Тарас"_s, 9, now);
        writeReport(folder.filePath(u"2.rtf"_s), u"Українка"_s, u"Лесся"_s, 12, now);
        writeReport(folder.filePath(u"3.rtf"_s), u"Франко"_s, u"Іван"_s, 6, now.addDays(-10));
        {
            TJournalWindow journal;
            journal.openFolder(dir.path());
            QVERIFY(readWhole(journal));
            QApplication::clipboard()->setText(u"1. Шевченко Тарас\n2. Українка Леся\n3. Франко Іван\n"_s);
            actionFor(journal, QKeySequence(u"Ctrl+Shift+V"_s))->trigger();
            QTRY_COMPARE_WITH_TIMEOUT(
                shownPupils(journal),
                (QStringList{u"Українка Лесся: 12 балів"_s, u"Українка Леся: не здано"_s,
                             u"Франко Іван: 6 балів"_s, u"Шевченко Тарас: 9 балів"_s}),
                Ceiling);
            QTRY_VERIFY_WITH_TIMEOUT(summaryLabel(journal)->text().endsWith(u"здали 2 з 3"_s), Ceiling);
            QAccessibleInterface* table = QAccessible::queryAccessibleInterface(::table(journal));
            QVERIFY(table && table->tableInterface());
            QCOMPARE(table->tableInterface()->rowCount(), 4);

            QVERIFY(offerButton(journal)->isVisibleTo(&journal));
            QVERIFY(!offerButton(journal)->accessibleName().isEmpty());
            offerButton(journal)->click();
            QTRY_COMPARE_WITH_TIMEOUT(shownPupils(journal),
                                      (QStringList{u"Українка Леся: 12 балів"_s, u"Франко Іван: 6 балів"_s,
                                                   u"Шевченко Тарас: 9 балів"_s}),
                                      Ceiling);
            QTRY_VERIFY_WITH_TIMEOUT(summaryLabel(journal)->text().endsWith(u"здали 3 з 3"_s), Ceiling);
            QVERIFY(!offerButton(journal)->isVisibleTo(&journal));

            // Today's lesson: Франко handed in ten days ago.
            QComboBox* days = daysBox(journal);
            QVERIFY(!days->accessibleName().isEmpty());
            days->setCurrentIndex(days->findText(u"сьогодні"_s));
            QTRY_COMPARE_WITH_TIMEOUT(shownPupils(journal),
                                      (QStringList{u"Українка Леся: 12 балів"_s, u"Франко Іван: не здано"_s,
                                                   u"Шевченко Тарас: 9 балів"_s}),
                                      Ceiling);
            QTRY_VERIFY_WITH_TIMEOUT(summaryLabel(journal)->text().endsWith(u"здали 2 з 3"_s), Ceiling);
            QVERIFY(journal.csv().contains("Франко Іван"));
            // What the teacher copies into the class register: every pupil of the list a row. The paper
            // says what the window says.
            QVERIFY2(journal.pupilsCsv().contains(u"\r\nФранко Іван,,,не здано,,,,0\r\n"_s.toUtf8()),
                     journal.pupilsCsv().constData());
            QCOMPARE(journal.printout().lines.constLast(), summaryLabel(journal)->text());
            QCOMPARE(handIn(journal.shownRows(), journal.findChild<TShownReports*>()->summary(), u"7-А"_s,
                            u"Тест"_s)
                         .lines.constLast(),
                     summaryLabel(journal)->text());
        }
        // Kept for the folder, in the journal's settings; nothing written into the folder.
        TJournalWindow again;
        again.openFolder(dir.path());
        QVERIFY(readWhole(again));
        QTRY_COMPARE_WITH_TIMEOUT(shownPupils(again),
                                  (QStringList{u"Українка Леся: 12 балів"_s, u"Франко Іван: 6 балів"_s,
                                               u"Шевченко Тарас: 9 балів"_s}),
                                  Ceiling);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{u"1.rtf"_s, u"2.rtf"_s, u"3.rtf"_s}));
    }
};

QTEST_MAIN(TestJournalKeys)
#include "tst_journalkeys.moc"
