// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTranslator>

#include "form.h"

// The application object: knows the main window, sets up the faces, style and texts of Qt's own
// dialogs, and as a last resort shows an error that escaped a handler.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);

    static TApplication* instance() { return qobject_cast<TApplication*>(QCoreApplication::instance()); }

    // Caption of the information and error boxes: the executable's name up to its first ".", every
    // letter after the first in lower case.
    static QString title();
    static QString titleFromPath(const QString& executablePath);

    TForm* mainForm() const { return main; }
    void setMainForm(TForm* form) { main = form; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    QPointer<TForm> main;
    QTranslator qtTexts;
};
