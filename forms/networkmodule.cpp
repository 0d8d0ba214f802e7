// SPDX-License-Identifier: GPL-3.0-or-later
#include "networkmodule.h"

#include "netlog.h"
#include "outbox.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace NetworkModule {

// Installed, the module is in the program's library folder; in the build tree, beside the program.
// Only these two absolute paths are tried, never the library search path or the working folder.
std::unique_ptr<QObject> start()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString name = QString::fromLatin1(FileName);
    QStringList errors;
    for (const QString& folder :
         {programFolder + u'/' + QStringLiteral(STORYQUIZ_MODULE_FOLDER), programFolder}) {
        QLibrary library(folder + u'/' + name);
        if (!library.load()) {
            errors << library.errorString();
            continue;
        }
        // The module stays loaded to the program's end: the object it made runs its code.
        if (const auto entry = reinterpret_cast<Entry>(library.resolve(EntryName)))
            return std::unique_ptr<QObject>(entry());
        errors << library.errorString();
    }
    TNetLog().say(u"журнали не шукаються: мережевий модуль не завантажено (%1); звіти чекають у %2"_s.arg(
        errors.join(u"; "_s), TOutbox::defaultFolder()));
    return nullptr;
}

} // namespace NetworkModule
