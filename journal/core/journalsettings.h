// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classlist.h"
#include "reporttable.h"

#include <QSettings>

// The journal's own settings, every key of them here: the folder shown last and whether its subfolders
// are read, which report of a pupil counts, the window's place and size, and a class list for each folder.
// Kept in the user's configuration, never in the folder, which is the pupils'. Each value is written when
// the teacher changes it, so that a journal opened meanwhile (or after a crash) finds it.
class TJournalSettings
{
public:
    TJournalSettings();

    QString folder() const;
    void setFolder(const QString& folder);
    bool withSubfolders() const;
    void setWithSubfolders(bool with);
    TReportTable::Counting counting() const;
    void setCounting(TReportTable::Counting counting);
    QByteArray geometry() const;
    void setGeometry(const QByteArray& geometry);
    TClassList classList(const QString& folder);
    void setClassList(const QString& folder, const TClassList& list);

private:
    QSettings settings;
};
