// SPDX-License-Identifier: GPL-3.0-or-later
#include "classfolder.h"

#include "texts.h"

#include <QDir>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace ClassFolder {

QString path()
{
    // System scope only: the pupils' own settings cannot move their reports elsewhere.
    const QSettings settings(QSettings::NativeFormat, QSettings::SystemScope, u"storyquiz"_s, u"storyquiz"_s);
    return settings.value(u"reports/folder"_s).toString().trimmed();
}

QString offeredName(const QString& folder, const QString& surname, const QString& givenName)
{
    QString name = Texts::pupil(Texts::singleLine(surname), Texts::singleLine(givenName));
    name.replace(u'/', u'-');
    return QDir(folder).filePath(name);
}

} // namespace ClassFolder
