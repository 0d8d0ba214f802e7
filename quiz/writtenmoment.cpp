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

// The times of day the text can stand for.
QList<QTime> timesFrom(QStringView text)
{
    const auto n = numbersIn(text);
    if (!n || n->count < 2 || n->digits[0] > 2 || n->digits[1] != 2 || (n->count == 3 && n->digits[2] != 2))
        return {};
    const int hour = n->value[0];
    const int minute = n->value[1];
    const int second = n->count == 3 ? n->value[2] : 0;
    QList<int> hours;
    if (n->letters.isEmpty()) {
        hours << hour;
    } else if (const auto afternoon = isAfternoon(n->letters)) {
        if (hour >= 1 && hour <= 12)
            hours << hour % 12 + (*afternoon ? 12 : 0);
    } else {
        // Letters that are no designator known here: a separator ("13 h 05"), or a designator of
        // another language or one the code page lost. Every hour they can stand for.
        hours << hour;
        if (hour >= 1 && hour <= 12)
            hours << hour % 12 << hour % 12 + 12;
    }
    QList<QTime> times;
    for (const int h : hours)
        if (const QTime t(h, minute, second); t.isValid() && !times.contains(t))
            times << t;
    return times;
}

enum class Order { DayMonthYear, MonthDayYear, YearMonthDay };

} // namespace

QList<QDateTime> writtenMoments(QStringView date, QStringView time)
{
    const auto n = numbersIn(date);
    const QList<QTime> times = timesFrom(time);
    if (!n || times.isEmpty() || n->count != 3)
        return {};
    const auto& v = n->value;
    const auto& digits = n->digits;
    // Day first is the world's most common order; month first is written with slashes and a two-digit
    // year beside an upper-case AM/PM clock (M/d/yy, h:mm:ss AM).
    const bool monthFirst = n->firstSeparator == u'/' && digits[2] == 2 && time.contains(u"M"_s);
    const std::array<Order, 3> orders =
        digits[0] == 4 || v[0] > 31
            ? std::array{Order::YearMonthDay, Order::DayMonthYear, Order::MonthDayYear}
        : monthFirst ? std::array{Order::MonthDayYear, Order::DayMonthYear, Order::YearMonthDay}
                     : std::array{Order::DayMonthYear, Order::MonthDayYear, Order::YearMonthDay};
    QList<QDateTime> moments;
    for (const Order order : orders) {
        const int y = order == Order::YearMonthDay ? 0 : 2;
        const int m = order == Order::MonthDayYear ? 0 : 1;
        const int d = order == Order::YearMonthDay ? 2 : order == Order::DayMonthYear ? 0 : 1;
        if ((digits[y] != 2 && digits[y] != 4) || digits[m] > 2 || digits[d] > 2)
            continue;
        const QDate calendarDate(fullYear(v[y], digits[y]), v[m], v[d]);
        if (!calendarDate.isValid())
            continue;
        for (const QTime& t : times)
            if (const QDateTime moment(calendarDate, t); !moments.contains(moment))
                moments << moment;
    }
    return moments;
}

QDateTime writtenMoment(QStringView date, QStringView time)
{
    return writtenMoments(date, time).value(0);
}
