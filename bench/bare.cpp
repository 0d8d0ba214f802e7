// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the program's start-up time and memory: a bare Qt Widgets program showing one empty
// window the size of the login window.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(425, 135);
    window.show();
    return app.exec();
}
