// SPDX-License-Identifier: GPL-3.0-or-later
#include "classnetwork.h"

#include "Er_v.h"
#include "Login.h"
#include "Main.h"
#include "Succesful.h"
#include "reportcourier.h"

#include <QEvent>
#include <QLineEdit>
#include <QSemaphore>
#include <QThread>

#include <memory>

using namespace Qt::StringLiterals;

TClassNetwork::TClassNetwork() : TClassNetwork(Options{})
{
}

TClassNetwork::TClassNetwork(Options options)
    : worker(std::make_unique<QThread>()),
      journalLink(new TJournalLink(std::move(options.outbox), TNetworkSettings::read(), TNetLog(), options.timing)),
      timing(options.timing)
{
    worker->setObjectName(u"classroom network"_s);
    journalLink->moveToThread(worker.get());
    connect(worker.get(), &QThread::finished, journalLink, &QObject::deleteLater);
    worker->start();
    if (options.browse)
        QMetaObject::invokeMethod(journalLink, &TJournalLink::browse);

    TReportCourier* courier = succ->reportCourier();
    connect(courier, &TReportCourier::kept, journalLink, &TJournalLink::deliverWaiting);
    connect(courier, &TReportCourier::notKept, journalLink, &TJournalLink::hold);
    // What an earlier run left waits for a journal to be found.
    QMetaObject::invokeMethod(journalLink, &TJournalLink::deliverWaiting);

    for (QWidget* window : std::initializer_list<QWidget*>{logi, test, succ, error_v})
        window->installEventFilter(this);
    connect(&whileTesting, &QTimer::timeout, this, [this] {
        if (stage == Message::Stage::Test && test->isVisible())
            tell(stage);
    });
    whileTesting.start(StateEveryMs);
    tell(error_v->isVisible() ? Message::Stage::Timeout
         : succ->isVisible()  ? Message::Stage::Results
         : test->isVisible()  ? Message::Stage::Test
                              : Message::Stage::Login);
}

// A worker that does not end in time (a system bus that holds it as it connects) is left to end with
// the program: waiting for it would hold the program's end, and destroying it running would abort.
TClassNetwork::~TClassNetwork()
{
    for (QWidget* window : std::initializer_list<QWidget*>{logi, test, succ, error_v})
        if (window)
            window->removeEventFilter(this);
    // Shared with the link, which may say it after this has given up waiting.
    const auto said = std::make_shared<QSemaphore>();
    connect(journalLink, &TJournalLink::closed, journalLink, [said] { said->release(); }, Qt::DirectConnection);
    QMetaObject::invokeMethod(journalLink, [link = journalLink, closing = state(Message::Stage::Closed)] {
        link->close(closing);
    });
    constexpr int Margin = 500;
    said->tryAcquire(1, timing.closingMs + Margin);
    worker->quit();
    if (!worker->wait(Margin))
        (void)worker.release();
}

// A window shown again (un-minimised, say) changes nothing to tell.
bool TClassNetwork::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show)
        return false;
    const Message::Stage shown = watched == test   ? Message::Stage::Test
                                 : watched == succ ? Message::Stage::Results
                                 : watched == error_v ? Message::Stage::Timeout
                                                      : Message::Stage::Login;
    if (shown != stage)
        tell(shown);
    return false;
}

// Where the pupil is, never what was answered: the question's number, not its answer.
Message::TMessage TClassNetwork::state(Message::Stage stage) const
{
    Message::TMessage message;
    message.kind = Message::Kind::State;
    message.attempt = QUuid(test->attempt.id());
    message.stage = stage;
    // The pupil is named from the test on; the program closed says whom it had, if anyone.
    const bool named = stage != Message::Stage::Login &&
                       !(stage == Message::Stage::Closed && this->stage == Message::Stage::Login);
    if (named)
        message.pupil = logi->Edit1->text() + u' ' + logi->Edit2->text();
    if (stage == Message::Stage::Test && !test->attempt.finished())
        message.question = test->attempt.current();
    message.secondsLeft = test->countdown.secondsLeft();
    return message;
}

void TClassNetwork::tell(Message::Stage now)
{
    stage = now;
    QMetaObject::invokeMethod(journalLink, [link = journalLink, message = state(now)] { link->tell(message); });
}
