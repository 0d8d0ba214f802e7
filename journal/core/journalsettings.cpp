// SPDX-License-Identifier: GPL-3.0-or-later
#include "journalsettings.h"

#include "reception.h"

#include <QDir>

using namespace Qt::StringLiterals;

// Nearly every getter reads its key from one QSettings store at each call and its setter writes
// the same key, so no second copy is held here that could go stale. A key not yet written gives
// the default passed beside it, or an empty value where none is passed. The class lists go through
// the same store, with TClassList doing the reading and writing.
TJournalSettings::TJournalSettings() : settings(u"storyquiz"_s, u"storyquiz-journal"_s)
{
}

QString TJournalSettings::folder() const
{
    return settings.value(u"folder"_s).toString();
}

void TJournalSettings::setFolder(const QString& folder)
{
    settings.setValue(u"folder"_s, folder);
}

bool TJournalSettings::withSubfolders() const
{
    return settings.value(u"withSubfolders"_s, false).toBool();
}

void TJournalSettings::setWithSubfolders(bool with)
{
    settings.setValue(u"withSubfolders"_s, with);
}

TReportTable::Counting TJournalSettings::counting() const
{
    // Until a choice is stored, countingNamed() gets an empty string here.
    return TReportTable::countingNamed(settings.value(u"counting"_s).toString());
}

void TJournalSettings::setCounting(TReportTable::Counting counting)
{
    settings.setValue(u"counting"_s, TReportTable::settingName(counting));
}

QByteArray TJournalSettings::geometry() const
{
    return settings.value(u"geometry"_s).toByteArray();
}

void TJournalSettings::setGeometry(const QByteArray& geometry)
{
    settings.setValue(u"geometry"_s, geometry);
}

TClassList TJournalSettings::classList(const QString& folder)
{
    return TClassList::load(settings, folder);
}

void TJournalSettings::setClassList(const QString& folder, const TClassList& list)
{
    list.save(settings, folder);
}

bool TJournalSettings::receiving() const
{
    return settings.value(u"receive"_s, false).toBool();
}

void TJournalSettings::setReceiving(bool on)
{
    settings.setValue(u"receive"_s, on);
}

QString TJournalSettings::receptionFolder() const
{
    // The default is worked out at each call and not stored, so it applies just until a folder is
    // set.
    return settings.value(u"receptionFolder"_s, TReception::defaultFolder()).toString();
}

void TJournalSettings::setReceptionFolder(const QString& folder)
{
    // Made absolute against the working directory of the moment, so a relative path still means
    // the same folder when the journal is next started elsewhere.
    settings.setValue(u"receptionFolder"_s, QDir(folder).absolutePath());
}

QString TJournalSettings::receptionName() const
{
    return settings.value(u"receptionName"_s, TReception::defaultName()).toString();
}

void TJournalSettings::setReceptionName(const QString& name)
{
    settings.setValue(u"receptionName"_s, name);
}
