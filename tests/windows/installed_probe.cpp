// SPDX-License-Identifier: GPL-3.0-or-later
// What the quiz reads where it is installed, written to FILE in UTF-8: the school's settings as the quiz
// reads them ("folder=PATH", "autosave=true|false", ClassFolder), one of Qt's own button texts once
// the program's application object has loaded Qt's translation ("cancel=TEXT"), and the size of one of
// the quiz's JPEG pictures as the program decodes them ("jpeg=WxH", 0x0 where Qt's reader is missing).
// tests/windows/installer runs it beside the installed programs, against their Qt, once `reg add` has
// set the values.
// Usage: installed_probe FILE

#include "application.h"
#include "classfolder.h"
#include "jpeg.h"

#include <QFile>

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2)
        return 2;
    QFile out(arguments.at(1));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    const QSize picture = jpegPicture(QStringLiteral(":/images/change_pupil.jpg")).size();
    const QString read = QStringLiteral("folder=%1\nautosave=%2\ncancel=%3\njpeg=%4x%5\n")
                             .arg(ClassFolder::path(),
                                  ClassFolder::autosave() ? QStringLiteral("true") : QStringLiteral("false"),
                                  QCoreApplication::translate("QPlatformTheme", "Cancel"))
                             .arg(qMax(picture.width(), 0))
                             .arg(qMax(picture.height(), 0));
    return out.write(read.toUtf8()) >= 0 && out.flush() ? 0 : 1;
}
