// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "message.h"
#include "ratelimit.h"
#include "receptionfolder.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>

#include <memory>

class QTcpServer;
class QTcpSocket;

// The journal's end of the classroom network: POST /report and POST /state over plain HTTP/1.1, one
// request per connection, read by a small strict reader of its own. Its first line and headers are
// bounded, Content-Length is required and a body over Message::MaxSize is refused (413) before a byte
// of it is read, so nothing a pupil's machine sends can make the journal hold more than a few KB for it.
// Only the local network is answered (403 otherwise), and each sending address only so often (429).
//
// Lives on a thread of its own (TReceiving); the reports are written there, and answered once on disk.
class TReceiver : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 DefaultPort = 48620;

    struct Limits {
        TRateLimit::Limits rate;
        int reportsPerDay = 60; // per sending address: a machine used in every lesson of a day, with retakes
        int connections = 64;
        int connectionsPerAddress = 8;
        int requestMs = 10'000; // to send the whole request
    };

    TReceiver(const QString& folder, Limits limits, QObject* parent = nullptr);
    ~TReceiver() override;

    // Opens the folder (indexRead), then listens on every address at the port, or on any free one when it
    // is taken; 0 when none, or when the folder cannot be made.
    quint16 listen(const QHostAddress& address = QHostAddress::Any, quint16 port = DefaultPort);

signals:
    // The reception folder's index as it was when receiving started.
    void indexRead(const QList<TReceived>& received);
    // A report stored now; `received` is the reception folder's whole index with it.
    void reportStored(const QString& fileName, const QList<TReceived>& received);
    void stateReceived(const Message::TMessage& state, const QString& address);
    // A machine was refused for sending too much (told at most once a minute for each).
    void flooded(const QString& machine);
    // A report could not be written (the disk), in the system's words.
    void storeFailed(const QString& reason);

private:
    struct Request;
    void accept();
    void readFrom(QTcpSocket* socket);
    void handle(QTcpSocket* socket, Request& request);
    int answer(const Request& request, const QString& address);
    void reply(QTcpSocket* socket, int status);
    void tellFlood(const QString& address, const QString& machine);

    QTcpServer* server;
    TReceptionFolder folder;
    Limits limits;
    TRateLimit rate;
    QElapsedTimer clock;
    QHash<QTcpSocket*, std::shared_ptr<Request>> requests;
    QHash<QString, int> openFrom;
    QHash<QString, qint64> floodToldMs;
};
