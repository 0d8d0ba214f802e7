// A second yardstick for the start-up time: the bare window with one label and one line edit, so that
// the font system starts as it must for any window that shows text.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare with text"));
    window.resize(425, 135);
    QLabel label(QStringLiteral("Прізвище:"), &window);
    label.adjustSize();
    QLineEdit edit(&window);
    edit.setGeometry(216, 24, 201, 27);
    window.show();
    return app.exec();
}
