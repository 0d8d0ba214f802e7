// SPDX-License-Identifier: GPL-3.0-or-later
#include "writtenmoment.h"

#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The runs of ASCII digits in a text and what stands between them.
struct Numbers {
    static constexpr int Most = 3;
    std::array<int, Most> value{};
    std::array<int, Most> digits{};
    int count = 0;
    QString letters; // everything that is neither a digit nor punctuation or space, in lower case
    QChar firstSeparator;
};

std::optional<Numbers> numbersIn(QStringView text)
{
    Numbers n;
    bool inNumber = false;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            if (!inNumber) {
                if (n.count == Numbers::Most)
                    return std::nullopt;
                ++n.count;
                inNumber = true;
            }
            int& value = n.value[n.count - 1];
            if (++n.digits[n.count - 1] > 4)
                return std::nullopt;
            value = value * 10 + (c.unicode() - u'0');
            continue;
        }
        inNumber = false;
        if (c.isLetter() || c == u'?')
            n.letters += c.toLower();
        else if (n.count == 1 && n.firstSeparator.isNull() && !c.isSpace())
            n.firstSeparator = c;
    }
    return n;
}

int fullYear(int value, int digits)
{
    return digits <= 2 ? 2000 + value : value;
}

// 12-hour designators as the locales that Windows-1251 can write spell them, without their dots.
std::optional<bool> isAfternoon(const QString& letters)
{
    for (const auto am : {u"am", u"дп", u"до полудня"})
        if (letters == am)
            return false;
    for (const auto pm : {u"pm", u"пп", u"после полудня"})
        if (letters == pm)
            return true;
    return std::nullopt;
}

std::optional<QTime> timeFrom(QStringView text)
{
    const auto n = numbersIn(text);
    if (!n || n->count < 2 || n->digits[0] > 2 || n->digits[1] != 2 || (n->count == 3 && n->digits[2] != 2))
        return std::nullopt;
    int hour = n->value[0];
    const int minute = n->value[1];
    const int second = n->count == 3 ? n->value[2] : 0;
    if (!n->letters.isEmpty()) {
        const auto afternoon = isAfternoon(n->letters);
        if (!afternoon || hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (*afternoon ? 12 : 0);
    }
    const QTime time(hour, minute, second);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

} // namespace

QDateTime writtenMoment(QStringView date, QStringView time)
{
    const auto n = numbersIn(date);
    const auto clock = timeFrom(time);
    if (!n || !clock || n->count != 3)
        return {};
    const auto& v = n->value;
    const auto& digits = n->digits;
    int year = 0, month = 0, day = 0;
    if (digits[0] == 4 || v[0] > 31) {
        // Year first: yyyy-MM-dd, yyyy/M/d, yyyy. MM. dd.
        year = fullYear(v[0], digits[0]);
        month = v[1];
        day = v[2];
    } else if (digits[2] == 4 || digits[2] == 2) {
        year = fullYear(v[2], digits[2]);
        // Day first everywhere but in the month-first dates written with slashes and a two-digit year
        // beside an upper-case AM/PM clock (M/d/yy, h:mm:ss AM); a number above 12 decides alone.
        const bool monthFirst =
            v[0] <= 12 &&
            (v[1] > 12 || (n->firstSeparator == u'/' && digits[2] == 2 && time.contains(u"M"_s)));
        month = monthFirst ? v[0] : v[1];
        day = monthFirst ? v[1] : v[0];
    } else {
        return {};
    }
    const QDate calendarDate(year, month, day);
    return calendarDate.isValid() ? QDateTime(calendarDate, *clock) : QDateTime();
}
