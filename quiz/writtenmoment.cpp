// SPDX-License-Identifier: GPL-3.0-or-later
#include "writtenmoment.h"

#include "clock.h"
#include "report.h"

#include <QLocale>

#include <algorithm>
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
    QString firstGap; // all that stands between the first number and the second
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
        if (n.count == 1)
            n.firstGap += c;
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

// Where year, month and day stand among the three numbers of a date.
struct Order {
    int year, month, day;
    bool operator==(const Order&) const = default;
};
constexpr Order YearMonthDay{0, 1, 2}, DayMonthYear{2, 1, 0}, MonthDayYear{2, 0, 1};

// How a locale's clock writes a date, as far as the numbers show it.
struct Shape {
    Order order;
    QString gap; // between the first number and the second, as the code page kept it
    int yearDigits;
};

// The shapes of the short dates of every locale Qt knows, as the clock writes them into a report: a
// probe date whose day, month and year cannot be mistaken for each other, written and read back.
QList<Shape> worldShapes()
{
    const QDate probe(2033, 11, 22);
    QList<Shape> shapes;
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const QString written =
            QString::fromLatin1(Report::toWindows1251(TClockPatterns::fromLocale(locale).dateText(probe)));
        const auto n = numbersIn(written);
        if (!n || n->count != 3)
            continue;
        const auto at = [&](int value) {
            return int(std::find(n->value.begin(), n->value.end(), value) - n->value.begin());
        };
        const int shortYear = at(33);
        const int year = shortYear < 3 ? shortYear : at(2033);
        const Shape shape{{year, at(11), at(22)}, n->firstGap, year < 3 ? n->digits[year] : 0};
        if (year < 3 && shape.order.month < 3 && shape.order.day < 3 &&
            std::none_of(shapes.begin(), shapes.end(), [&](const Shape& s) {
                return s.order == shape.order && s.gap == shape.gap && s.yearDigits == shape.yearDigits;
            }))
            shapes << shape;
    }
    return shapes;
}

// Whether some locale writes a date of these numbers in this order.
bool someLocaleWrites(const Numbers& n, const Order& order)
{
    static const QList<Shape> shapes = worldShapes(); // Qt's locale data does not change while running
    return std::any_of(shapes.begin(), shapes.end(), [&](const Shape& s) {
        return s.order == order && s.gap == n.firstGap && s.yearDigits == n.digits[order.year];
    });
}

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
    const std::array<Order, 3> likeliest =
        digits[0] == 4 || v[0] > 31 ? std::array{YearMonthDay, DayMonthYear, MonthDayYear}
        : monthFirst                ? std::array{MonthDayYear, DayMonthYear, YearMonthDay}
                                    : std::array{DayMonthYear, MonthDayYear, YearMonthDay};
    // Only the orders some locale writes with these separators and this year's width; a date written in
    // no locale's way may be in any order.
    QList<Order> orders;
    for (const Order& order : likeliest)
        if (someLocaleWrites(*n, order))
            orders << order;
    if (orders.isEmpty())
        orders = {likeliest.begin(), likeliest.end()};
    QList<QDateTime> moments;
    for (const Order& order : orders) {
        if ((digits[order.year] != 2 && digits[order.year] != 4) || digits[order.month] > 2 ||
            digits[order.day] > 2)
            continue;
        const QDate calendarDate(fullYear(v[order.year], digits[order.year]), v[order.month], v[order.day]);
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
