// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariant>

// What a teacher or administrator sets for every pupil of the machine: storyquiz/storyquiz.conf in the
// system's configuration folders (/etc/xdg, or $XDG_CONFIG_DIRS). System scope only: the pupils' own
// settings cannot change where their reports go.
namespace SystemSettings {

// The value of "group/key"; invalid when it is not set.
QVariant value(const QString& key);

} // namespace SystemSettings
