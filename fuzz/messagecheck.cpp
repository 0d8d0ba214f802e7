// SPDX-License-Identifier: GPL-3.0-or-later
// A classroom network message read from any bytes: what is taken is within the limits, and composed again
// it is the same bytes, since the form has one spelling; what is refused says why.
#include "checks.h"

#include "message.h"
#include "report.h"

using namespace Qt::StringLiterals;

QString checkMessage(QByteArrayView bytes)
{
    const Message::TParsed read = Message::parse(bytes);
    if (!read.message)
        return read.reason.isEmpty() ? u"turned down without a reason"_s : QString();
    const Message::TMessage& m = *read.message;
    if (bytes.size() > Message::MaxSize)
        return u"taken at %1 bytes"_s.arg(bytes.size());
    if (m.attempt.isNull() || !Message::isMachineName(m.machine))
        return u"taken with a null attempt or a bad machine name"_s;
    if (m.kind == Message::Kind::Report && !Report::parse(m.report).report)
        return u"taken with a report that is none"_s;
    if (m.kind == Message::Kind::State &&
        (m.pupil.size() > Message::MaxPupilName || m.question < 0 || m.question > 12 || m.secondsLeft < 0 ||
         m.secondsLeft > Message::MaxSecondsLeft || m.pupil.contains(u'/')))
        return u"taken with a state beyond its limits"_s;
    if (Message::compose(m) != bytes)
        return u"composed again it differs"_s;
    return {};
}
