// SPDX-License-Identifier: GPL-3.0-or-later
// Windows keeps the journal's settings in the registry, which every suite run in one Wine prefix shares
// (on Linux each test has configuration folders of its own): each suite that links this starts with none
// of an earlier one's, as the application starts.
#include <QCoreApplication>
#include <QSettings>

namespace {

void freshSettings()
{
    QSettings(QStringLiteral("storyquiz"), QStringLiteral("storyquiz-journal")).clear();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(freshSettings)
