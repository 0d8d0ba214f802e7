// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportcourier.h"

#include "classfolder.h"
#include "quizerror.h"

#include <QPromise>

#include <thread>

namespace {

// The letter is put in the outbox first; one that cannot be kept there is still delivered from memory.
void runPass(const TOutbox& outbox, const std::optional<TOutboxLetter>& letter, QPromise<TDelivery>& promise)
{
    promise.start();
    if (letter) {
        try {
            outbox.put(*letter);
            promise.addResult(TDelivery{letter->id, TDelivery::Outcome::Kept, outbox.entryFor(*letter)});
        } catch (const TQuizError&) {
            promise.addResult(TDelivery{letter->id, TDelivery::Outcome::NotKept, {}});
            // Without a class folder there is nowhere to deliver to, so NotKept is then the
            // letter's only result.
            if (!letter->classFolder.isEmpty())
                promise.addResult(TOutbox::deliverUnkept(*letter));
        }
    }
    // A letter that was kept gets no delivery of its own above: it goes out only as one of the
    // waiting entries.
    for (const QString& entry : outbox.waiting()) {
        // Cancelling takes effect between entries; a delivery already begun runs to its end.
        if (promise.isCanceled())
            break;
        promise.addResult(outbox.deliver(entry, QDateTime::currentDateTimeUtc()));
    }
    promise.finish();
}

} // namespace

TReportCourier::TReportCourier(TOutbox outbox, Timing timing, QObject* parent)
    : QObject(parent), outbox(std::move(outbox)), timing(timing)
{
    answerDeadline.setSingleShot(true);
    connect(&answerDeadline, &QTimer::timeout, this, &TReportCourier::answerLate);
    retry.setSingleShot(true);
    connect(&retry, &QTimer::timeout, this, &TReportCourier::deliverWaiting);
}

// Passes under way are left to end on their own: see the class's comment.
TReportCourier::~TReportCourier()
{
    for (Pass* pass : std::as_const(passes)) {
        // Disconnected before cancelling, so that no signal of the pass reaches an object being
        // destroyed.
        pass->disconnect(this);
        pass->cancel();
    }
}

void TReportCourier::send(const TOutboxLetter& letter)
{
    // Only the latest letter with a class folder is awaited: a second send takes over the
    // deadline, and a failure of the earlier letter is then no longer announced.
    if (!letter.classFolder.isEmpty()) {
        awaited = letter.id;
        awaitedFolder = letter.classFolder;
        answerDeadline.start(timing.answerMs);
    }
    // The whole letter is held until its Kept or NotKept result, since notKept hands it back to
    // the listener.
    if (letter.toJournal)
        forJournal.insert(letter.id, letter);
    start(letter);
}

void TReportCourier::deliverWaiting()
{
    // A pass under way is not doubled; if it leaves something waiting, passEnded sets the retry
    // timer.
    if (passes.isEmpty())
        start(std::nullopt);
}

void TReportCourier::start(std::optional<TOutboxLetter> letter)
{
    // This pass goes through the whole outbox itself, so a pending retry is pointless and the flag
    // is gathered afresh.
    retry.stop();
    somethingWaits = false;
    QPromise<TDelivery> promise;
    auto* pass = new Pass(this);
    passes << pass;
    // Connected before setFuture, or results of a quick pass could be missed. The thread works on
    // its own copies and reaches this object only through the future.
    connect(pass, &Pass::resultsReadyAt, this, [this, pass](int begin, int end) { take(pass, begin, end); });
    connect(pass, &Pass::finished, this, [this, pass] { passEnded(pass); });
    pass->setFuture(promise.future());
    // Never joined: see the class's comment.
    std::thread([outbox = outbox, letter = std::move(letter), promise = std::move(promise)]() mutable {
        runPass(outbox, letter, promise);
    }).detach();
}

void TReportCourier::take(Pass* pass, int begin, int end)
{
    // The range is half open: begin 0 and end 2 take results 0 and 1.
    for (int i = begin; i < end; ++i) {
        const TDelivery delivery = pass->resultAt(i);
        const bool ours = !awaited.isEmpty() && delivery.id == awaited;
        switch (delivery.outcome) {
        case TDelivery::Outcome::Delivered:
            if (ours) {
                answerDeadline.stop();
                awaited.clear();
            }
            emit delivered(delivery.id, delivery.text);
            break;
        case TDelivery::Outcome::OutOfReach:
        case TDelivery::Outcome::Failed:
            somethingWaits = true;
            if (ours) {
                answerDeadline.stop();
                awaited.clear();
                // Told from the event loop, not from inside the pass's own signal: a listener that opens
                // a modal box would otherwise see the pass end, and be deleted, under its feet.
                QMetaObject::invokeMethod(
                    this, [this, why = delivery.text] { emit notDelivered(why); }, Qt::QueuedConnection);
            }
            break;
        case TDelivery::Outcome::Busy: // its other try tells
            // The deadline keeps running, so the user still hears if the other try brings no
            // answer in time.
            somethingWaits = true;
            break;
        case TDelivery::Outcome::Kept:
            if (forJournal.remove(delivery.id))
                emit kept(delivery.text);
            break;
        case TDelivery::Outcome::NotKept:
            if (forJournal.contains(delivery.id))
                emit notKept(forJournal.take(delivery.id));
            break;
        case TDelivery::Outcome::Dropped:
        case TDelivery::Outcome::Elsewhere:
            break;
        }
    }
}

void TReportCourier::passEnded(Pass* pass)
{
    passes.removeOne(pass);
    // Called from the pass's own finished signal, so it cannot be deleted here and now.
    pass->deleteLater();
    if (!passes.isEmpty())
        return;
    if (somethingWaits)
        retry.start(timing.retryMs);
    // Idle means that no pass is running; letters may still wait for the retry.
    emit idle();
}

void TReportCourier::answerLate()
{
    // Cleared first, so that a later failure of the same letter is not announced twice. The pass
    // goes on, and a late success still emits delivered.
    awaited.clear();
    emit notDelivered(ClassFolder::notAnswering(awaitedFolder));
}
