// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "accessibility.h"
#include "dialogs.h"
#include "fonts.h"
#include "form.h"
#include "guard.h"
#include "heldkeys.h"

#include <QFileInfo>
#include <QFont>
#include <QLibraryInfo>
#include <QProxyStyle>

namespace {

// The classic Windows look the windows were drawn for, with hints that appear after half a second.
class ProgramStyle : public QProxyStyle
{
public:
    ProgramStyle() : QProxyStyle(QStringLiteral("Windows")) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 500;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Built with MinGW, Qt Core keeps its regular-expression compiler's stack (JIT) in a thread-local
// variable whose destructor crashes as a worker thread ends (seen under Wine as the results window
// opened). Without the JIT, matching never makes that variable. Set before Qt reads it.
int& beforeQt(int& argc)
{
#ifdef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_REGEXP_JIT"))
        qputenv("QT_ENABLE_REGEXP_JIT", "0");
#endif
    return argc;
}

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(beforeQt(argc), argv)
{
    installDesignFaces();
    // The flow briefly has no visible window (login hidden before the greeting), which must not quit.
    setQuitOnLastWindowClosed(false);
    setStyle(new ProgramStyle); // the application takes ownership
    Accessibility::install();
    HeldKeys::install(*this);
    // Qt's own buttons and dialogs speak Ukrainian, whatever the user's locale; without the file they
    // stay English.
    if (qtTexts.load(QStringLiteral("qtbase_uk"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&qtTexts);
}

QString TApplication::titleFromPath(const QString& executablePath)
{
    QString name = QFileInfo(executablePath).fileName();
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    return name.left(1) + name.mid(1).toLower();
}

QString TApplication::title()
{
    return titleFromPath(QCoreApplication::arguments().value(0));
}

// The last resort: handlers catch their own errors (guard.h), so nothing should arrive here.
bool TApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
