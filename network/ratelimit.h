// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

// How much one sending address may ask of the journal: a bucket of requests per address that fills at
// a steady pace, so that a pupil's machine telling its state every few seconds is never held back and a
// machine that floods is refused before its request is read. Addresses whose buckets are full again are
// forgotten, so that the table stays as small as the class.
class TRateLimit
{
public:
    struct Limits {
        double burst = 40;       // requests at once
        double perSecond = 4;    // then this many a second
        int addressesHeld = 4096; // beyond this, full buckets are forgotten first, then everything
    };

    TRateLimit() = default;
    explicit TRateLimit(Limits limits) : limits(limits) {}

    // Whether the address may make one more request now (ms on a steady clock).
    bool take(const QString& address, qint64 nowMs);

private:
    struct Bucket {
        double tokens = 0;
        qint64 atMs = 0;
    };
    void forgetFull(qint64 nowMs);

    Limits limits;
    QHash<QString, Bucket> buckets;
};
