// SPDX-License-Identifier: GPL-3.0-or-later
// One pupil's machine for scripts/bench-network: sends the teacher's journal what the quiz sends, the
// report composed by the quiz's own writer, the message by the classroom network's composer and posted
// by the quiz's sender.
//
// Usage: bench_sender ADDRESS PORT MACHINE SURNAME GIVEN-NAME report AT_EPOCH_MS
//        bench_sender ADDRESS PORT MACHINE SURNAME GIVEN-NAME states SECONDS
//
// report: waits until the wall clock reads AT_EPOCH_MS (so that machines started one after another send
//   together), posts one attempt's report and prints "sent_ms=EPOCH_MS answered_ms=EPOCH_MS status=CODE".
// states: posts the pupil's state every 5 s for SECONDS, moving on a question each time, and prints
//   "states=N taken=M" (taken: answered 204).

#include "message.h"
#include "report.h"
#include "sender.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHostAddress>
#include <QTimer>
#include <QUuid>

#include <cstdio>
#include <memory>

namespace {

constexpr int StateEveryMs = 5000;
constexpr int AnswerMs = 30'000;

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

struct TPupil {
    QHostAddress journal;
    quint16 port;
    QString machine;
    QString surname;
    QString givenName;
};

QByteArray reportMessage(const TPupil& pupil)
{
    const QDateTime now = QDateTime::currentDateTime();
    Message::TMessage message;
    message.kind = Message::Kind::Report;
    message.attempt = QUuid::createUuid();
    message.machine = pupil.machine;
    message.report = Report::compose({pupil.surname, pupil.givenName, QStringLiteral("7"), QStringLiteral("5"),
                                      now.toString(QStringLiteral("dd.MM.yy")),
                                      now.toString(QStringLiteral("hh:mm:ss"))});
    return Message::compose(message);
}

QByteArray stateMessage(const TPupil& pupil, const QUuid& attempt, int sent)
{
    Message::TMessage message;
    message.kind = Message::Kind::State;
    message.attempt = attempt;
    message.machine = pupil.machine;
    message.stage = Message::Stage::Test;
    message.pupil = pupil.surname + u' ' + pupil.givenName;
    message.question = sent % 12 + 1;
    message.secondsLeft = qMax(0, Message::MaxSecondsLeft - sent * StateEveryMs / 1000);
    return Message::compose(message);
}

void sendReport(TMessageSender& sender, const TPupil& pupil, qint64 atMs)
{
    QTimer::singleShot(qMax<qint64>(0, atMs - nowMs()), Qt::PreciseTimer, &sender, [&sender, pupil] {
        const qint64 sentMs = nowMs();
        sender.post(pupil.journal, pupil.port, Message::Kind::Report, reportMessage(pupil), [sentMs](int status) {
            std::printf("sent_ms=%lld answered_ms=%lld status=%d\n", static_cast<long long>(sentMs),
                        static_cast<long long>(nowMs()), status);
            QCoreApplication::exit(status == 201 || status == 200 ? 0 : 1);
        });
    });
}

void sendStates(TMessageSender& sender, const TPupil& pupil, int seconds)
{
    struct TCount {
        int sent = 0;
        int taken = 0;
        int answered = 0;
    };
    auto count = std::make_shared<TCount>();
    const int times = seconds * 1000 / StateEveryMs;
    const QUuid attempt = QUuid::createUuid();
    auto* timer = new QTimer(&sender);
    timer->setInterval(StateEveryMs);
    auto tick = [&sender, pupil, attempt, count, times, timer] {
        if (count->sent == times) {
            timer->stop();
            return;
        }
        sender.post(pupil.journal, pupil.port, Message::Kind::State, stateMessage(pupil, attempt, count->sent++),
                    [count, times](int status) {
                        count->taken += status == 204;
                        if (++count->answered == times) {
                            std::printf("states=%d taken=%d\n", times, count->taken);
                            QCoreApplication::exit(count->taken == times ? 0 : 1);
                        }
                    });
    };
    QObject::connect(timer, &QTimer::timeout, &sender, tick);
    timer->start();
    tick();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 8 || (args[6] != u"report" && args[6] != u"states")) {
        std::fprintf(stderr, "usage: bench_sender ADDRESS PORT MACHINE SURNAME GIVEN-NAME report AT_EPOCH_MS\n"
                             "       bench_sender ADDRESS PORT MACHINE SURNAME GIVEN-NAME states SECONDS\n");
        return 2;
    }
    const TPupil pupil{QHostAddress(args[1]), args[2].toUShort(), args[3], args[4], args[5]};
    TMessageSender sender(AnswerMs);
    if (args[6] == u"report")
        sendReport(sender, pupil, args[7].toLongLong());
    else
        sendStates(sender, pupil, args[7].toInt());
    return app.exec();
}
