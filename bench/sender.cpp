// SPDX-License-Identifier: GPL-3.0-or-later
// One pupil's machine for scripts/bench-network: sends the teacher's journal what the quiz sends, the
// report composed by the quiz's own writer and the message by the classroom network's own composer,
// each in one HTTP POST.
//
// Usage: bench_sender URL MACHINE SURNAME GIVEN-NAME report AT_EPOCH_MS
//        bench_sender URL MACHINE SURNAME GIVEN-NAME states SECONDS
//
// report: waits until the wall clock reads AT_EPOCH_MS (so that machines started one after another send
//   together), posts one attempt's report to URL/report and prints
//   "sent_ms=EPOCH_MS answered_ms=EPOCH_MS status=CODE".
// states: posts the pupil's state to URL/state every 5 s for SECONDS, moving on a question each time, and
//   prints "states=N taken=M" (taken: answered 204).

#include "message.h"
#include "report.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <cstdio>
#include <memory>

namespace {

constexpr int StateEveryMs = 5000;

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

struct TPupil {
    QUrl journal;
    QString machine;
    QString surname;
    QString givenName;
};

QNetworkReply* post(QNetworkAccessManager& network, const QUrl& url, const QByteArray& body)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain; charset=utf-8");
    return network.post(request, body);
}

int status(QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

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

void sendReport(QNetworkAccessManager& network, const TPupil& pupil, qint64 atMs)
{
    QTimer::singleShot(qMax<qint64>(0, atMs - nowMs()), Qt::PreciseTimer, &network, [&network, pupil] {
        const qint64 sentMs = nowMs();
        QNetworkReply* reply = post(network, pupil.journal.resolved(QUrl(QStringLiteral("/report"))),
                                    reportMessage(pupil));
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, sentMs] {
            std::printf("sent_ms=%lld answered_ms=%lld status=%d\n", static_cast<long long>(sentMs),
                        static_cast<long long>(nowMs()), status(reply));
            reply->deleteLater();
            QCoreApplication::exit(status(reply) == 201 || status(reply) == 200 ? 0 : 1);
        });
    });
}

void sendStates(QNetworkAccessManager& network, const TPupil& pupil, int seconds)
{
    struct TCount {
        int sent = 0;
        int taken = 0;
        int answered = 0;
    };
    auto count = std::make_shared<TCount>();
    const int times = seconds * 1000 / StateEveryMs;
    const QUuid attempt = QUuid::createUuid();
    auto* timer = new QTimer(&network);
    timer->setInterval(StateEveryMs);
    auto tick = [&network, pupil, attempt, count, times, timer] {
        if (count->sent == times) {
            timer->stop();
            return;
        }
        QNetworkReply* reply = post(network, pupil.journal.resolved(QUrl(QStringLiteral("/state"))),
                                    stateMessage(pupil, attempt, count->sent++));
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, count, times] {
            count->taken += status(reply) == 204;
            reply->deleteLater();
            if (++count->answered == times) {
                std::printf("states=%d taken=%d\n", times, count->taken);
                QCoreApplication::exit(count->taken == times ? 0 : 1);
            }
        });
    };
    QObject::connect(timer, &QTimer::timeout, &network, tick);
    timer->start();
    tick();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7 || (args[5] != u"report" && args[5] != u"states")) {
        std::fprintf(stderr, "usage: bench_sender URL MACHINE SURNAME GIVEN-NAME report AT_EPOCH_MS\n"
                             "       bench_sender URL MACHINE SURNAME GIVEN-NAME states SECONDS\n");
        return 2;
    }
    const TPupil pupil{QUrl(args[1]), args[2], args[3], args[4]};
    QNetworkAccessManager network;
    if (args[5] == u"report")
        sendReport(network, pupil, args[6].toLongLong());
    else
        sendStates(network, pupil, args[6].toInt());
    return app.exec();
}
