// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QHostAddress;

// Whether a sender is on the classroom's own network: loopback, the private ranges (10/8, 172.16/12,
// 192.168/16), link-local (169.254/16, fe80::/10) and IPv6 unique local (fc00::/7), also as IPv4 mapped
// into IPv6. Anything else may be the internet, and the journal takes nothing from there.
bool isLocalNetwork(const QHostAddress& address);
