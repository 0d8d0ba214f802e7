// SPDX-License-Identifier: GPL-3.0-or-later
#include "localnetwork.h"

#include <QHostAddress>

#include <utility>

using namespace Qt::StringLiterals;

// Answers by range membership: an IPv4 address, also one written inside IPv6, is looked up in the
// IPv4 ranges alone, any other IPv6 address in the IPv6 ranges. What is neither, such as a null
// address, is not local.
bool isLocalNetwork(const QHostAddress& address)
{
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped) {
        static const std::pair<QHostAddress, int> Ranges[]{
            QHostAddress::parseSubnet(u"127.0.0.0/8"_s),    QHostAddress::parseSubnet(u"10.0.0.0/8"_s),
            QHostAddress::parseSubnet(u"172.16.0.0/12"_s),  QHostAddress::parseSubnet(u"192.168.0.0/16"_s),
            QHostAddress::parseSubnet(u"169.254.0.0/16"_s),
        };
        const QHostAddress four(v4);
        for (const auto& range : Ranges)
            if (four.isInSubnet(range))
                return true;
        return false;
    }
    if (address.protocol() != QHostAddress::IPv6Protocol)
        return false;
    static const std::pair<QHostAddress, int> Ranges[]{
        QHostAddress::parseSubnet(u"::1/128"_s),
        QHostAddress::parseSubnet(u"fe80::/10"_s),
        QHostAddress::parseSubnet(u"fc00::/7"_s),
    };
    for (const auto& range : Ranges)
        if (address.isInSubnet(range))
            return true;
    return false;
}
