// SPDX-License-Identifier: GPL-3.0-or-later
#include "reception.h"

#include "texts.h"

#include <QDir>
#include <QStandardPaths>
#include <QSysInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Joins the receiving of reports over the network with the announcing of the journal there, and
// keeps what the window shows of both. start() sets the receiving going; once it tells the port it
// listens on, the journal's name is published with that port. Reports, refusals and failures come
// back as signals and are kept in fields, from which stateText() makes its sentence, while the
// pupils' states go to the lesson's rows. stop() withdraws the name and ends the receiving.
void log(const QString& line)
{
    std::fprintf(stderr, "storyquiz-journal: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

// The connections are made once and last through every start() and stop().
TReception::TReception(QObject* parent) : QObject(parent), lessonRows(new TLessonNow(this))
{
    ticking.setInterval(1000);
    connect(&ticking, &QTimer::timeout, this, [this] {
        lessonRows->tick(QDateTime::currentDateTime());
        emit stateChanged(); // "today" moves on at midnight
    });
    // take() replaces the list it holds, so both signals have to bring the whole list, not the new
    // report alone.
    connect(&receiving, &TReceiving::indexRead, this, &TReception::take);
    connect(&receiving, &TReceiving::reportStored, this,
            [this](const QString&, const QList<TReceived>& all) { take(all); });
    connect(&receiving, &TReceiving::stateReceived, this, [this](const Message::TMessage& state, const QString& address) {
        lessonRows->take(state, address, QDateTime::currentDateTime());
    });
    connect(&receiving, &TReceiving::flooded, this, [this](const QString& machine) {
        floodNote = u"о %1 відмовлено комп’ютеру %2: надсилає забагато"_s.arg(
            QTime::currentTime().toString(u"HH:mm"_s), machine);
        emit stateChanged();
    });
    connect(&receiving, &TReceiving::storeFailed, this, [this](const QString& reason) {
        problem = u"звіт не записано: "_s + reason;
        emit stateChanged();
    });
    connect(&receiving, &TReceiving::listening, this, [this](quint16 port) {
        listeningPort = port;
        // Port 0 means that listening failed. It is kept as it is, so that rename() publishes
        // nothing.
        if (port == 0) {
            problem = u"не вдалося відкрити порт або папку %1"_s.arg(QDir::toNativeSeparators(receptionFolder));
            log(problem);
        } else {
            log(u"приймаю звіти з мережі на порту %1 у папку %2"_s.arg(port).arg(receptionFolder));
            // Uses the name as it is by now, so one changed by rename() before the port was known
            // is announced here.
            avahi.publish(journalName, port);
        }
        emit listening(port);
        emit stateChanged();
    });
    connect(&avahi, &TAvahiPublish::announced, this, [this](const QString& name, quint16 port) {
        announcedName = name;
        log(u"оголошено в мережі як «%1» (_storyquiz._tcp, порт %2)"_s.arg(name).arg(port));
        emit stateChanged();
    });
    connect(&avahi, &TAvahiPublish::failed, this, [this](const QString& reason) {
        // Logged only when no problem is noted yet, so failures repeated one after another give
        // one line; the text shown still takes the latest reason.
        if (problem.isEmpty())
            log(u"не оголошено в мережі: %1; учні не знайдуть журнал самі"_s.arg(reason));
        problem = u"не оголошено в мережі: "_s + reason;
        emit stateChanged();
    });
}

TReception::~TReception()
{
    blockSignals(true); // the window that would hear them is going too
    stop();
}

QString TReception::defaultFolder()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt gives an empty path when it cannot determine the location.
    if (documents.isEmpty())
        documents = QDir::homePath();
    return QDir(documents).filePath(u"Звіти з мережі"_s);
}

QString TReception::defaultName()
{
    const QString host = QSysInfo::machineHostName();
    return host.isEmpty() ? u"Журнал"_s : host;
}

// May be called while receiving: stop() ends the earlier run first. Whether it worked is not known
// on return; listening() tells it later, with the port or 0.
void TReception::start(const QString& folder, const QString& name, const QHostAddress& address, quint16 port)
{
    stop();
    on = true;
    receptionFolder = QDir(folder).absolutePath();
    journalName = name;
    problem.clear();
    floodNote.clear();
    receiving.start(receptionFolder, {}, address, port);
    ticking.start();
    emit stateChanged();
}

// Does nothing unless started, so the destructor can call it after an earlier stop. The name is
// withdrawn before the receiving ends, so that it does not lead pupils to a closed port. The
// reports and the lesson's rows stay, but with the timer stopped the rows no longer age.
void TReception::stop()
{
    if (!on)
        return;
    on = false;
    ticking.stop();
    avahi.withdraw();
    receiving.stop();
    listeningPort = 0;
    announcedName.clear();
    log(u"більше не приймаю звіти з мережі"_s);
    emit stateChanged();
}

void TReception::rename(const QString& name)
{
    journalName = name;
    if (on && listeningPort != 0)
        avahi.publish(journalName, listeningPort);
}

void TReception::take(const QList<TReceived>& all)
{
    // Both fields are set before the signals, so a slot that reads them finds the new state.
    received = all;
    sent = sendersOf(received);
    emit sendersChanged();
    emit stateChanged();
}

QString TReception::stateText() const
{
    if (!on)
        return {};
    QStringList parts;
    const int machines = machinesReportedOn(received, QDate::currentDate());
    const QString who = announcedName.isEmpty() ? QString() : u" як «%1»"_s.arg(announcedName);
    // The texts go in through one arg() call, which fills all places in a single pass: a "%2"
    // inside the announced name stays as it is.
    parts << (machines == 0 ? u"Приймаю звіти з мережі%1: сьогодні ще не звітував жоден комп’ютер"_s.arg(who)
                            : u"Приймаю звіти з мережі%1: сьогодні %2 %3 %4"_s.arg(
                                  who,
                                  Texts::plural(machines, u"звітував"_s, u"звітували"_s, u"звітували"_s),
                                  QString::number(machines),
                                  Texts::plural(machines, u"комп’ютер"_s, u"комп’ютери"_s, u"комп’ютерів"_s)));
    if (!problem.isEmpty())
        parts << problem;
    if (!floodNote.isEmpty())
        parts << floodNote;
    return parts.join(u"; "_s);
}
