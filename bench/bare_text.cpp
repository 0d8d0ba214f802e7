// SPDX-License-Identifier: GPL-3.0-or-later
// The fair yardstick for the program's start-up time and memory: a bare Qt Widgets program whose one
// window, the size of the login window, draws text in the login window's three faces through the
// program's face mapping, so that it pays the font system's start and the font files as the login
// window does, and nothing else of the program.

#include "fonts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    installDesignFaces();
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare with text"));
    window.resize(425, 135);
    QLabel label(QStringLiteral("Прізвище:"), &window);
    label.setFont(designFont(QStringLiteral("Times New Roman"), 16));
    label.move(128, 24);
    label.adjustSize();
    QLineEdit edit(&window);
    edit.setGeometry(216, 24, 201, 27);
    QPushButton again(QStringLiteral("&Ввести ще раз!"), &window); // in the default face
    again.setGeometry(128, 80, 145, 49);
    QPushButton start(QStringLiteral("&Почати тест"), &window);
    start.setFont(designFont(QStringLiteral("Calibri"), 16, true));
    start.setGeometry(272, 80, 145, 49);
    window.show();
    return app.exec();
}
