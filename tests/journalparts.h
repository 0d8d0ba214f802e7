// SPDX-License-Identifier: GPL-3.0-or-later
// The journal window's parts, found by their object names as a test finds any widget: the window keeps
// no accessors for tests.
#pragma once

#include "gradechart.h"
#include "journalwindow.h"
#include "missingpupils.h"
#include "shownreports.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>

// Looks up the journal window's widgets by type and object name, and stops the whole test program
// when one is absent, so callers can use the pointer without checking it. The short functions
// below fix the type and name for each widget. The last one differs: it goes through the
// TShownReports child to reach the list of missing pupils. A const journal still gives parts that
// can be changed, since findChild is const but returns plain pointers.
template <class Part>
Part* journalPart(const TJournalWindow& journal, const char16_t* name)
{
    // Searches children at every depth; both the type and the name must match, so a widget
    // replaced by one of an unrelated type counts as absent.
    Part* part = journal.findChild<Part*>(QString::fromUtf16(name));
    if (!part)
        qFatal("the journal has no %s", qPrintable(QString::fromUtf16(name)));
    return part;
}

inline QTableView* table(const TJournalWindow& journal)
{
    return journalPart<QTableView>(journal, u"reports");
}
inline QLineEdit* filterField(const TJournalWindow& journal)
{
    return journalPart<QLineEdit>(journal, u"filter");
}
inline TGradeChart* chart(const TJournalWindow& journal)
{
    return journalPart<TGradeChart>(journal, u"chart");
}
inline QLabel* summaryLabel(const TJournalWindow& journal)
{
    return journalPart<QLabel>(journal, u"summary");
}
inline QLabel* stateLabel(const TJournalWindow& journal)
{
    return journalPart<QLabel>(journal, u"state");
}
inline QTreeView* unreadList(const TJournalWindow& journal)
{
    return journalPart<QTreeView>(journal, u"unread");
}
inline QCheckBox* subfoldersBox(const TJournalWindow& journal)
{
    return journalPart<QCheckBox>(journal, u"subfolders");
}
inline QComboBox* daysBox(const TJournalWindow& journal)
{
    return journalPart<QComboBox>(journal, u"days");
}
inline QPushButton* offerButton(const TJournalWindow& journal)
{
    return journalPart<QPushButton>(journal, u"takeOffer");
}
inline TMissingPupils& missingPupils(const TJournalWindow& journal)
{
    // Found by type alone and used without a null check: the journal must already have its
    // TShownReports child.
    return journal.findChild<TShownReports*>()->missing();
}
