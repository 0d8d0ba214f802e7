// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "message.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QObject>

#include <functional>

// Posts messages to a journal over HTTP, never waiting on the thread it lives on: each answer comes back
// to its `done`, from that thread's event loop. No proxy is asked (the journal is on the local network),
// and no redirect is followed.
class TMessageSender : public QObject
{
public:
    explicit TMessageSender(int answerMs, QObject* parent = nullptr);
    // Posts under way are dropped, their `done` never called.
    ~TMessageSender() override;

    // `done` gets the HTTP status of the answer; 0 when none came within answerMs, or no connection.
    void post(const QHostAddress& address, quint16 port, Message::Kind kind, const QByteArray& body,
              const std::function<void(int status)>& done);

private:
    QNetworkAccessManager manager;
    int answerMs;
};
