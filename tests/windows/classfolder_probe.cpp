// SPDX-License-Identifier: GPL-3.0-or-later
// The school's settings as the quiz reads them (ClassFolder), written to FILE in UTF-8 as
// "folder=PATH" and "autosave=true|false": tests/windows/installer runs it beside the installed programs,
// against their Qt, once `reg add` has set the values in Windows' registry.
// Usage: classfolder_probe FILE

#include "classfolder.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2)
        return 2;
    QFile out(arguments.at(1));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    const QString read = QStringLiteral("folder=%1\nautosave=%2\n")
                             .arg(ClassFolder::path(), ClassFolder::autosave() ? QStringLiteral("true")
                                                                                 : QStringLiteral("false"));
    return out.write(read.toUtf8()) >= 0 && out.flush() ? 0 : 1;
}
