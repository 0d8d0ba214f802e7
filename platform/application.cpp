#include "application.h"

#include "dialogs.h"
#include "fonts.h"
#include "form.h"
#include "quizerror.h"

#include <QFileInfo>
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

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    installDesignFaces();
    // The flow briefly has no visible window (login hidden before the greeting), which must not quit.
    setQuitOnLastWindowClosed(false);
    setStyle(new ProgramStyle); // the application takes ownership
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

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const TQuizError& error) {
        Dialogs::error(error.message());
    } catch (const std::exception& error) {
        Dialogs::error(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        Dialogs::error(QString());
    }
    return false;
}
