// SPDX-License-Identifier: GPL-3.0-or-later
// Accuracy of the test window's countdown: the program's four windows on the current display, the
// pupil's name filled in and the countdown started as the start button does; each tick of Timer1 is
// timestamped. Tick k is due k seconds after the start.
//
// Usage: bench_countdown [TICKS]   (60 unless given)
// Prints "ticks=N total_ms=T max_dev_ms=D last_dev_ms=L": the time of the last tick, the largest
// |tick k - k s| and the signed one of the last tick (a drift shows as a last one far from zero).

#include "Login.h"
#include "Main.h"
#include "application.h"
#include "program.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    const int ticks = argc > 1 ? std::atoi(argv[1]) : 60;

    TProgramWindows windows;
    windows.createAll();
    logi->Edit1->setText(QStringLiteral("Ivanenko"));
    logi->Edit2->setText(QStringLiteral("Petro"));

    QElapsedTimer clock;
    int count = 0;
    double maxDevMs = 0;
    double devMs = 0;
    QObject::connect(test->Timer1, &QTimer::timeout, &app, [&] {
        ++count;
        devMs = static_cast<double>(clock.nsecsElapsed()) / 1e6 - count * 1000.0;
        maxDevMs = std::max(maxDevMs, std::abs(devMs));
        if (count == ticks)
            QCoreApplication::quit();
    });
    // The test starts behind the greeting box, as for the pupil; the countdown starts once it is
    // dismissed, which is where the clock starts too.
    QTimer dismiss;
    QObject::connect(&dismiss, &QTimer::timeout, &app, [&] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dismiss.stop();
            box->accept();
            clock.start();
        }
    });
    dismiss.start(10);
    test->attempt.start();
    test->show();
    QCoreApplication::exec();

    std::printf("ticks=%d total_ms=%.1f max_dev_ms=%.1f last_dev_ms=%.1f\n", count, ticks * 1000.0 + devMs,
                maxDevMs, devMs);
    return 0;
}
