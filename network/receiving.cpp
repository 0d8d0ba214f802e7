// SPDX-License-Identifier: GPL-3.0-or-later
#include "receiving.h"

#include <QThread>

// Owns the receiver's thread and passes its signals on. start() builds a receiver, moves it over
// and has it listen there; stop() ends the event loop and waits, and does nothing when no thread
// runs.
TReceiving::TReceiving(QObject* parent) : QObject(parent)
{
}

TReceiving::~TReceiving()
{
    stop();
}

void TReceiving::start(const QString& folder, TReceiver::Limits limits, const QHostAddress& address, quint16 port)
{
    stop();
    thread = new QThread(this);
    thread->setObjectName(QStringLiteral("receiver"));
    // Made without a parent, since an object that has one cannot be moved to another thread.
    auto* receiver = new TReceiver(folder, limits); // owned by its thread from here on
    receiver->moveToThread(thread);
    connect(thread, &QThread::finished, receiver, &QObject::deleteLater);
    connect(receiver, &TReceiver::indexRead, this, &TReceiving::indexRead);
    connect(receiver, &TReceiver::reportStored, this, &TReceiving::reportStored);
    connect(receiver, &TReceiver::stateReceived, this, &TReceiving::stateReceived);
    connect(receiver, &TReceiver::flooded, this, &TReceiving::flooded);
    connect(receiver, &TReceiver::storeFailed, this, &TReceiving::storeFailed);
    thread->start();
    // Runs on the receiver's thread once its event loop has started, because the sockets have to
    // be opened there.
    QMetaObject::invokeMethod(receiver, [this, receiver, address, port] {
        emit listening(receiver->listen(address, port));
    });
}

void TReceiving::stop()
{
    if (!thread)
        return;
    thread->quit();
    thread->wait();
    delete thread;
    thread = nullptr;
}
