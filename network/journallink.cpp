// SPDX-License-Identifier: GPL-3.0-or-later
#include "journallink.h"

#include "questionbank.h"

#include <QLockFile>
#include <QSysInfo>
#include <QUuid>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The host name as the message form takes it: what it cannot carry becomes "-".
QString machineName()
{
    // isLetterOrNumber() alone would let Cyrillic letters through, hence the limit to ASCII.
    const auto carried = [](QChar c) {
        return (c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' || c == u'.' || c == u'_';
    };
    // Each character is replaced by exactly one, so the length stays within the cut: "клас 5"
    // becomes "-----5".
    QString name = QSysInfo::machineHostName().left(Message::MaxMachineName);
    for (QChar& c : name)
        if (!carried(c))
            c = u'-';
    return Message::isMachineName(name) ? name : u"pupil-pc"_s;
}

// The pupil's name as the message form takes it: on one line, no folder separators, not too long.
QString pupilLine(const QString& pupil)
{
    QString line = pupil;
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control || c == u'/' || c == u'\\' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    // Runs of spaces, those just put in included, shrink to one before the cut, so "a / b" becomes
    // "a b" and the limit is not spent on blanks.
    return line.simplified().left(Message::MaxPupilName);
}

bool stored(int status)
{
    return status == 200 || status == 201;
}

QString answerText(int status)
{
    return status == 0 ? u"не відповів"_s : u"відповів %1"_s.arg(status);
}

} // namespace

TJournalLink::TJournalLink(TOutbox outbox, TNetworkSettings settings, TNetLog log, Timing timing, QObject* parent)
    : QObject(parent), outbox(std::move(outbox)), settings(std::move(settings)), log(std::move(log)),
      timing(timing), machine(machineName()), retry(this), sender(timing.answerMs, this)
{
    // Each pass that leaves something waiting starts the timer anew in passEnded(), so it must not
    // repeat by itself.
    retry.setSingleShot(true);
    connect(&retry, &QTimer::timeout, this, &TJournalLink::deliverWaiting);
}

void TJournalLink::browse()
{
    // With sending on, this returns at once, as nothing has been listed yet.
    choose(); // says so when sending is off
    if (!settings.send)
        return;
    auto* browser = new TAvahiBrowser(this);
    connect(browser, &TAvahiBrowser::found, this, &TJournalLink::journalFound);
    connect(browser, &TAvahiBrowser::lost, this, &TJournalLink::journalLost);
    connect(browser, &TAvahiBrowser::listed, this, &TJournalLink::listed);
    connect(browser, &TAvahiBrowser::off, this, [this](const QString& why) {
        log.say(u"журнали не шукаються: %1; звіти чекають у %2"_s.arg(why, outbox.folder()));
    });
    connect(browser, &TAvahiBrowser::on, this, [this] { log.say(u"Avahi відповідає: журнали шукаються"_s); });
    browser->start();
}

void TJournalLink::journalFound(const TJournal& journal)
{
    // A journal told again at the same address and port changes nothing; a new address or port
    // replaces the old entry.
    if (const auto known = seen.constFind(journal.name);
        known != seen.cend() && known->address == journal.address && known->port == journal.port)
        return;
    log.say(u"знайдено журнал «%1» (%2, порт %3)"_s.arg(journal.name, journal.address.toString())
                .arg(journal.port));
    seen.insert(journal.name, journal);
    // choose() would stop at the unchanged name and send nothing, so the pass is asked for here.
    if (journal.name == chosenName)
        deliverWaiting(); // at its new address
    choose();
}

void TJournalLink::journalLost(const QString& name)
{
    if (!seen.remove(name))
        return;
    log.say(u"журнал «%1» зник"_s.arg(name));
    choose();
}

void TJournalLink::listed()
{
    allListed = true;
    choose();
}

std::optional<TJournal> TJournalLink::chosenJournal() const
{
    // The chosen name may already be gone from the journals seen, so callers must be ready for no
    // journal. The journal is returned as a copy, which later changes to the list do not touch.
    if (chosenName.isEmpty() || !seen.contains(chosenName))
        return std::nullopt;
    return seen.value(chosenName);
}

void TJournalLink::choose()
{
    if (!allListed && settings.send)
        return;
    const TJournalChoice choice = chooseJournal(seen.keys(), settings);
    // A reason is logged only when it changes. An empty one is remembered too, so the same trouble
    // is logged again if it returns after a good choice.
    if (choice.why != lastWhy) {
        lastWhy = choice.why;
        if (!lastWhy.isEmpty())
            log.say(lastWhy);
    }
    // Without this stop, every journal that comes or goes would send the last state again and
    // start another pass.
    if (choice.journal == chosenName)
        return;
    chosenName = choice.journal;
    // With nobody to send to, a retry is pointless; the next journal chosen starts a pass itself.
    if (chosenName.isEmpty()) {
        retry.stop();
        return;
    }
    log.say(u"звіти надсилаються журналу «%1»"_s.arg(chosenName));
    if (lastState)
        tell(*lastState);
    deliverWaiting();
}

void TJournalLink::deliverWaiting()
{
    if (!chosenJournal())
        return;
    // The lists of the pass under way must not be replaced beneath it, so the request is only
    // noted and passEnded() acts on it.
    if (passing) {
        again = true;
        return;
    }
    retry.stop();
    passing = true;
    somethingWaits = false;
    // The pass works on copies made now. A report held while it runs is not among them, but hold()
    // calls this method again, which brings another pass.
    entriesToTry = outbox.waiting();
    heldToTry = held;
    sendNext();
}

void TJournalLink::hold(const TOutboxLetter& letter)
{
    held << letter;
    deliverWaiting();
}

// Each report is taken from the outbox for its try, so that another program's try (the same pupil's
// quiz started twice) leaves it alone meanwhile.
void TJournalLink::sendNext()
{
    // Asked anew before each report, since the journal may have changed or gone while the last
    // answer was awaited. What is left untried stays in the outbox or in held for a later pass.
    const std::optional<TJournal> to = chosenJournal();
    if (!to) {
        passEnded();
        return;
    }
    // Entries that cannot be taken are skipped; the first one taken is sent and the loop left, and
    // its answer calls sendNext() for the rest.
    while (!entriesToTry.isEmpty()) {
        const QString entry = entriesToTry.takeFirst();
        std::optional<TOutbox::JournalTry> taken = TOutbox::takeForJournal(entry, QDateTime::currentDateTimeUtc());
        if (!taken) {
            // Another program's try has it: it is tried again, in case that try fails.
            if (const std::optional<TOutboxLetter> letter = TOutbox::read(entry); letter && letter->toJournal)
                somethingWaits = true;
            continue;
        }
        // The callback's copy of the try holds the lock until the answer comes. A delivered entry
        // is marked as taken before the lock is let go, so no other program can send it in
        // between.
        sendReport(*to, taken->letter, [this, taken = *taken](bool ok) {
            if (ok)
                TOutbox::takenByJournal(taken.entry);
            // Let go before the next try, which may be this entry's again.
            taken.lock->unlock();
            sendNext();
        });
        return;
    }
    if (!heldToTry.isEmpty()) {
        const TOutboxLetter letter = heldToTry.takeFirst();
        // Only the identifier is kept: held may have grown by the time of the answer, so the
        // report is looked up by it and not by position.
        sendReport(*to, letter, [this, id = letter.id](bool ok) {
            if (ok)
                held.removeIf([&](const TOutboxLetter& l) { return l.id == id; });
            sendNext();
        });
        return;
    }
    passEnded();
}

void TJournalLink::sendReport(const TJournal& to, const TOutboxLetter& letter,
                              const std::function<void(bool)>& done)
{
    Message::TMessage message;
    message.kind = Message::Kind::Report;
    message.attempt = QUuid(letter.id);
    message.machine = machine;
    message.report = letter.report;
    // The name and identifier are copied into the callback, because the journal may be gone from
    // the list when the answer arrives.
    sender.post(to.address, to.port, Message::Kind::Report, Message::compose(message),
                [this, done, name = to.name, id = letter.id](int status) {
                    if (stored(status)) {
                        // After a success the same failure counts as news and is logged again.
                        lastProblem.clear();
                        log.say(u"звіт спроби %1 доставлено журналу «%2»"_s.arg(id, name));
                        emit delivered(id);
                    } else {
                        // Must be set before done(), which may lead straight to passEnded(), where
                        // it decides on the retry.
                        somethingWaits = true;
                        problem(u"журнал «%1» %2 на звіт; звіти чекають у %3"_s.arg(name, answerText(status),
                                                                                  outbox.folder()));
                    }
                    done(stored(status));
                });
}

void TJournalLink::passEnded()
{
    // Cleared first, or the deliverWaiting() below would take the pass for one still running and
    // only note the request.
    passing = false;
    if (std::exchange(again, false) && chosenJournal()) {
        deliverWaiting();
        return;
    }
    // Without a journal no timer is set, as choosing one starts a pass. idle() is emitted even
    // when a retry is due.
    if (somethingWaits && chosenJournal())
        retry.start(timing.retryMs);
    emit idle();
}

// Said once, not at every try of a journal that keeps failing.
void TJournalLink::problem(const QString& text)
{
    if (text == lastProblem)
        return;
    lastProblem = text;
    log.say(text);
}

Message::TMessage TJournalLink::stated(Message::TMessage state) const
{
    state.kind = Message::Kind::State;
    state.machine = machine;
    state.pupil = pupilLine(state.pupil);
    // Values outside the message's range are brought to its nearest end, so -3 seconds left goes
    // out as 0. A state already put through here comes out the same, which lets choose() pass
    // lastState to tell() again.
    state.question = std::clamp(state.question, 0, static_cast<int>(TQuestionBank::Size));
    state.secondsLeft = std::clamp(state.secondsLeft, 0, Message::MaxSecondsLeft);
    state.report.clear();
    return state;
}

void TJournalLink::tell(Message::TMessage state)
{
    // Kept even when there is no journal yet, so that choose() can send it once there is one.
    lastState = stated(std::move(state));
    if (const std::optional<TJournal> to = chosenJournal())
        sender.post(to->address, to->port, Message::Kind::State, Message::compose(*lastState), [](int) {});
}

void TJournalLink::close(Message::TMessage state)
{
    const std::optional<TJournal> to = chosenJournal();
    if (!to) {
        // Emitted before close() returns, so a receiver must be connected before the call.
        emit closed();
        return;
    }
    // The timer and the answer each hold a copy of sayClosed, and the shared flag lets only the
    // first of them emit closed(). With the usual timing that is after 1000 ms at the latest,
    // though an answer may take 5000.
    auto said = std::make_shared<bool>(false);
    const auto sayClosed = [this, said] {
        if (!std::exchange(*said, true))
            emit closed();
    };
    QTimer::singleShot(timing.closingMs, this, sayClosed);
    sender.post(to->address, to->port, Message::Kind::State, Message::compose(stated(std::move(state))),
                [sayClosed](int) { sayClosed(); });
}
