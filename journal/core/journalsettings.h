// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classlist.h"
#include "reporttable.h"

#include <QSettings>

// The journal's own settings, every key of them here: the folder shown last and whether its subfolders
// are read, which report of a pupil counts, the window's place and size, a class list for each folder,
// and the network's reception.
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
    // Receiving reports over the classroom network: whether, where to, and the name announced.
    bool receiving() const;
    void setReceiving(bool on);
    QString receptionFolder() const;
    void setReceptionFolder(const QString& folder);
    QString receptionName() const;
    void setReceptionName(const QString& name);

private:
    QSettings settings;
};
