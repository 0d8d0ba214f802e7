// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A teacher's journal as the quiz's tests need it: an HTTP receiver on 127.0.0.1 that takes each request
// whole and answers it with the next of `answers` (0: no answer at all, the connection left open), then
// with `otherwise`. Every request is kept, with the message it carried.

#include "avahibrowse.h"
#include "message.h"

#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

class TTestJournal : public QObject
{
public:
    struct Request {
        QString path;
        QByteArray body;
        int answer;
        std::optional<Message::TMessage> message() const { return Message::parse(body).message; }
    };

    explicit TTestJournal(QList<int> answers = {}, int otherwise = 201, quint16 port = 0)
        : answers(std::move(answers)), otherwise(otherwise)
    {
        server.listen(QHostAddress::LocalHost, port);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { take(socket); });
            }
        });
    }

    TJournal journal(const QString& name = QStringLiteral("Журнал 7-А")) const
    {
        return {name, QHostAddress::LocalHost, server.serverPort()};
    }
    // Answers no more, as a journal closed: connections are refused.
    void close() { server.close(); }

    QList<Request> requests;
    QList<Request> on(const QString& path) const
    {
        QList<Request> found;
        for (const Request& r : requests)
            if (r.path == path)
                found << r;
        return found;
    }
    QList<Request> reports() const { return on(QStringLiteral("/report")); }
    QList<Request> states() const { return on(QStringLiteral("/state")); }

    QList<int> answers;
    int otherwise;

private:
    void take(QTcpSocket* socket)
    {
        QByteArray& buffer = buffers[socket];
        buffer += socket->readAll();
        for (;;) {
            const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            const QList<QByteArray> lines = buffer.first(headerEnd).split('\n');
            qsizetype length = 0;
            for (const QByteArray& line : lines)
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            if (buffer.size() < headerEnd + 4 + length)
                return;
            const QList<QByteArray> requestLine = lines.first().split(' ');
            const int answer = answers.isEmpty() ? otherwise : answers.takeFirst();
            requests << Request{QString::fromLatin1(requestLine.value(1)), buffer.mid(headerEnd + 4, length), answer};
            buffer.remove(0, headerEnd + 4 + length);
            if (answer == 0) {
                // Held: nothing more is read from it or answered.
                socket->disconnect(this);
                return;
            }
            socket->write("HTTP/1.1 " + QByteArray::number(answer) + " X\r\nContent-Length: 0\r\n\r\n");
        }
    }

    QTcpServer server;
    QHash<QTcpSocket*, QByteArray> buffers;
};
