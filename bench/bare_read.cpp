// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the journal's reading a folder: the bare window of bench_bare, and every file of the
// folder opened, read and closed once, as nothing could do with less.
//
// Usage: bench_bare_read FOLDER

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(425, 135);
    window.show();
    QTimer::singleShot(0, &window, [folder = QDir(QString::fromLocal8Bit(argv[1]))] {
        for (const QString& name : folder.entryList(QDir::Files)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                file.readAll();
        }
    });
    return app.exec();
}
