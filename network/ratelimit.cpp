// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratelimit.h"

#include <algorithm>

// Each address has a bucket that starts full. A request first refills it for the time since the
// last one, up to burst, then takes one token or is refused at no cost.
bool TRateLimit::take(const QString& address, qint64 nowMs)
{
    auto bucket = buckets.find(address);
    if (bucket == buckets.end()) {
        if (buckets.size() >= limits.addressesHeld)
            forgetFull(nowMs);
        bucket = buckets.insert(address, {limits.burst, nowMs});
    }
    const double elapsed = double(std::max<qint64>(0, nowMs - bucket->atMs)) / 1000.0;
    bucket->tokens = std::min(limits.burst, bucket->tokens + elapsed * limits.perSecond);
    bucket->atMs = nowMs;
    if (bucket->tokens < 1)
        return false;
    bucket->tokens -= 1;
    return true;
}

void TRateLimit::forgetFull(qint64 nowMs)
{
    buckets.removeIf([&](const auto& entry) {
        const Bucket& b = entry.value();
        // At 40 tokens and 4 a second, an empty bucket is full after 10 seconds. Dropping it then
        // changes nothing, since a new one starts full.
        return b.tokens + double(nowMs - b.atMs) / 1000.0 * limits.perSecond >= limits.burst;
    });
    if (buckets.size() >= limits.addressesHeld)
        buckets.clear();
}
