// SPDX-License-Identifier: GPL-3.0-or-later
#include "receiver.h"

#include "localnetwork.h"
#include "quizerror.h"
#include "report.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The request line and the headers: a few hundred bytes from the quiz, never more than this.
constexpr qsizetype MaxHead = 2048;
// A flood is told to the window at most this often for each machine.
constexpr qint64 FloodTellMs = 60'000;

QByteArray statusLine(int status)
{
    static const QHash<int, QByteArray> Reasons{
        {200, "OK"},          {201, "Created"},           {204, "No Content"},
        {400, "Bad Request"}, {403, "Forbidden"},         {404, "Not Found"},
        {405, "Method Not Allowed"}, {411, "Length Required"}, {413, "Content Too Large"},
        {429, "Too Many Requests"}, {500, "Internal Server Error"}, {503, "Service Unavailable"},
    };
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + Reasons.value(status, "Error") + "\r\n";
}

QString addressText(const QHostAddress& address)
{
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4).toString() : address.toString();
}

// The characters HTTP allows in a header name. A space is not among them, so "Content-Length : 5"
// is refused.
bool isToken(QByteArrayView name)
{
    static constexpr QByteArrayView Signs = "!#$%&'*+-.^_`|~";
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || Signs.contains(c);
    });
}

} // namespace

// What is known of one connection, from accept() until it is disconnected. readFrom() gathers the
// head and then the body here, over as many calls as the data takes.
struct TReceiver::Request {
    QString address;
    QByteArray head;
    bool headRead = false;
    bool answered = false;
    QByteArray target;
    // Stays -1 until a Content-Length is read, which tells a missing header from a length of 0 and
    // reveals a second one.
    qint64 length = -1;
    QByteArray body;

    // 0 when the request line and headers are of the form, else the status that says what is wrong.
    int readHead()
    {
        // readFrom() has cut the last LF, so each piece here, the last included, must end with the
        // CR that is chopped off below.
        const QList<QByteArray> lines = head.split('\n');
        for (const QByteArray& line : lines)
            if (!line.endsWith('\r'))
                return 400;
        const QList<QByteArray> first = lines[0].chopped(1).split(' ');
        if (first.size() != 3 || (first[2] != "HTTP/1.1" && first[2] != "HTTP/1.0"))
            return 400;
        if (first[0] != "POST")
            return 405;
        if (first[1] != "/report" && first[1] != "/state")
            return 404;
        target = first[1];
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].chopped(1);
            const qsizetype colon = line.indexOf(':');
            if (colon < 0 || !isToken(line.first(colon)))
                return 400; // also a header folded onto a line starting with a space
            const QByteArray name = line.first(colon).toLower();
            const QByteArray value = line.sliced(colon + 1).trimmed();
            if (name == "transfer-encoding")
                return 400; // a body is sent whole, its length told
            if (name != "content-length")
                continue;
            // Nine digits fit a qint64 with room to spare. A repeated header is refused even when
            // both lengths agree.
            if (length >= 0 || value.isEmpty() || value.size() > 9 ||
                !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return 400;
            length = value.toLongLong();
        }
        if (length < 0)
            return 411;
        if (length > Message::MaxSize)
            return 413;
        return 0;
    }
};

// The server is a child of this object, so moveToThread() takes it along. The clock started here
// times both the rate limit and the flood notices.
TReceiver::TReceiver(const QString& folder, Limits limits, QObject* parent)
    : QObject(parent), server(new QTcpServer(this)), folder(folder), limits(limits), rate(limits.rate)
{
    clock.start();
    server->setMaxPendingConnections(limits.connections);
    connect(server, &QTcpServer::newConnection, this, &TReceiver::accept);
}

TReceiver::~TReceiver() = default;

quint16 TReceiver::listen(const QHostAddress& address, quint16 port)
{
    if (!folder.open())
        return 0;
    // Emitted before listening starts, so the index goes out ahead of any reportStored().
    emit indexRead(folder.received());
    // Port 0 lets the system choose a free one, and serverPort() then tells which it was.
    if (!server->listen(address, port) && !server->listen(address, 0))
        return 0;
    return server->serverPort();
}

// Each connection is registered before it is checked, even one about to be refused, because the
// disconnected handler takes every one off the counts again. The order of the checks matters too:
// an address outside the local network never gets a rate bucket, and a connection over the limits
// uses up no token.
void TReceiver::accept()
{
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        const QString address = addressText(socket->peerAddress());
        // Never more than the head and the largest message waits in Qt's buffer: the rest stays in the
        // kernel's, unread, until the request is answered and the connection closed.
        socket->setReadBufferSize(MaxHead + Message::MaxSize);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, address] {
            requests.remove(socket);
            if (--openFrom[address] <= 0)
                openFrom.remove(address);
            // Not deleted at once, because the socket is still emitting this signal.
            socket->deleteLater();
        });
        ++openFrom[address];
        auto request = std::make_shared<Request>();
        request->address = address;
        requests.insert(socket, request);
        // With the socket as context, the timer does nothing once the socket is deleted. abort()
        // leads to the disconnected handler, so a request that trickles in too slowly is cleared
        // away like any other.
        QTimer::singleShot(limits.requestMs, socket, [socket] { socket->abort(); });

        if (!isLocalNetwork(socket->peerAddress())) {
            reply(socket, 403);
            continue;
        }
        // This connection is already counted: with the defaults, the 64th open one is served and
        // the 65th gets 503, as does the ninth from one address.
        if (requests.size() > limits.connections || openFrom.value(address) > limits.connectionsPerAddress) {
            reply(socket, 503);
            continue;
        }
        if (!rate.take(address, clock.elapsed())) {
            tellFlood(address, {});
            reply(socket, 429);
            continue;
        }
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // Bytes may have come before readyRead was connected, and no further signal need follow
        // for them.
        readFrom(socket);
    }
}

void TReceiver::readFrom(QTcpSocket* socket)
{
    const auto found = requests.constFind(socket);
    if (found == requests.cend() || (*found)->answered)
        return;
    Request& r = **found;
    if (!r.headRead) {
        while (socket->bytesAvailable() > 0) {
            // Asks only for the space left, so head never outgrows 2048 bytes plus the four of the
            // closing CR LF CR LF.
            r.head += socket->read(MaxHead + 4 - r.head.size());
            // A head of bare LF line ends is ended too, to be refused at once.
            const qsizetype end = r.head.indexOf("\n\r\n");
            const qsizetype bare = r.head.indexOf("\n\n");
            if (end >= 0 || bare >= 0) {
                const qsizetype at = end >= 0 && (bare < 0 || end < bare) ? end : bare;
                const qsizetype bodyAt = at == end ? end + 3 : bare + 2;
                // The read may have gone past the head, so the start of the body is copied out
                // before head is cut.
                r.body = r.head.sliced(bodyAt);
                r.head.truncate(at); // each line but the last keeps its CR LF, as the last its CR
                r.headRead = true;
                break;
            }
            if (r.head.size() >= MaxHead + 4)
                return reply(socket, 400);
        }
        if (!r.headRead)
            return;
        if (const int status = r.readHead())
            return reply(socket, status);
    }
    if (r.body.size() < r.length)
        r.body += socket->read(r.length - r.body.size());
    if (r.body.size() > r.length)
        return reply(socket, 400); // more than it said: a second request, which one connection never has
    // A shorter body gets no answer yet: the next readyRead continues here, and the timer set in
    // accept() ends one that never completes.
    if (r.body.size() == r.length)
        reply(socket, answer(r, r.address));
}

// Turns a whole body into a status. Message and path must agree, so a state posted to /report gets
// 400. A report gets 201 only after store() has returned, and 200 when its file was already there,
// so a sender that missed the first answer can send it again. A TQuizError from the folder is
// signalled and ends in 500.
int TReceiver::answer(const Request& request, const QString& address)
{
    const Message::TParsed parsed = Message::parse(request.body);
    if (!parsed.message)
        return 400;
    const Message::TMessage& m = *parsed.message;
    if ((m.kind == Message::Kind::Report) != (request.target == "/report"))
        return 400;
    if (m.kind == Message::Kind::State) {
        emit stateReceived(m, address);
        return 204;
    }
    try {
        switch (folder.store(m, address, QDateTime::currentDateTime(), limits.reportsPerDay)) {
        case TReceptionFolder::Stored::New:
            emit reportStored(Report::fileName(m.attempt.toString(QUuid::WithoutBraces)), folder.received());
            return 201;
        case TReceptionFolder::Stored::AlreadyThere:
            return 200;
        case TReceptionFolder::Stored::OverCap:
            tellFlood(address, m.machine);
            return 429;
        }
    } catch (const TQuizError& error) {
        emit storeFailed(error.message());
    }
    return 500;
}

// The answered mark makes readFrom() ignore bytes that still arrive. disconnectFromHost() lets the
// written answer go out before it closes.
void TReceiver::reply(QTcpSocket* socket, int status)
{
    if (const auto found = requests.constFind(socket); found != requests.cend())
        (*found)->answered = true;
    socket->write(statusLine(status) + "Content-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
}

// The time is stored only when a notice goes out, so a steady flood is still told again: after a
// notice at 100 s, one at 150 s is dropped and one at 160 s is sent.
void TReceiver::tellFlood(const QString& address, const QString& machine)
{
    const qint64 now = clock.elapsed();
    const auto told = floodToldMs.constFind(address);
    if (told != floodToldMs.cend() && now - *told < FloodTellMs)
        return;
    floodToldMs.insert(address, now);
    emit flooded(machine.isEmpty() ? address : machine + u" ("_s + address + u')');
}
