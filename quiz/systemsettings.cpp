// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemsettings.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace SystemSettings {

// Opens the system-wide settings for each call and reads one key, so callers share no settings
// object.
QVariant value(const QString& key)
{
    const QSettings settings(QSettings::NativeFormat, QSettings::SystemScope, u"storyquiz"_s, u"storyquiz"_s);
    return settings.value(key);
}

} // namespace SystemSettings
