// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QUrl>

using namespace Qt::StringLiterals;

// Each post becomes one plain-text HTTP request on the sender's own manager, and the finished
// reply hands its status to the caller's callback unless the sender is destroyed first.
TMessageSender::TMessageSender(int answerMs, QObject* parent) : QObject(parent), manager(this), answerMs(answerMs)
{
    manager.setProxy(QNetworkProxy::NoProxy);
    manager.setAutoDeleteReplies(true);
}

TMessageSender::~TMessageSender()
{
    // The manager is destroyed before the QObject base drops its connections, so a reply finishing
    // during teardown could still run `done`.
    for (QNetworkReply* reply : manager.findChildren<QNetworkReply*>())
        reply->disconnect(this);
}

void TMessageSender::post(const QHostAddress& address, quint16 port, Message::Kind kind, const QByteArray& body,
                   const std::function<void(int status)>& done)
{
    QUrl url;
    url.setScheme(u"http"_s);
    url.setHost(address.toString());
    url.setPort(port);
    url.setPath(kind == Message::Kind::Report ? u"/report"_s : u"/state"_s);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"text/plain; charset=utf-8"_s);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Limits the time without any bytes moving; zero would disable it.
    request.setTransferTimeout(answerMs);
    QNetworkReply* reply = manager.post(request, body);
    connect(reply, &QNetworkReply::finished, this, [reply, done] {
        // Failures finish too: with no HTTP answer the attribute is an invalid QVariant, which
        // converts to 0, while a 404 arrives as 404.
        done(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    });
}
