// SPDX-License-Identifier: GPL-3.0-or-later
#include "quitsignals.h"

#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

TQuitSignals::TQuitSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    // Blocking comes first: an unblocked signal would take its default action and end the process
    // instead of staying pending for the descriptor.
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) == 0)
        descriptor = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
}

TQuitSignals::~TQuitSignals()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

void TQuitSignals::close(QWidget& window)
{
    if (descriptor < 0)
        return;
    // The window is the notifier's parent, so the descriptor stops being watched once the window
    // is destroyed.
    auto* quit = new QSocketNotifier(descriptor, QSocketNotifier::Read, &window);
    QObject::connect(quit, &QSocketNotifier::activated, &window, &QWidget::close);
}
