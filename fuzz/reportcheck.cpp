// SPDX-License-Identifier: GPL-3.0-or-later
// A report read from any bytes: counts that add up, fields of one line each, and the same report again
// when it is saved as UTF-8, as an editor would save it.
#include "checks.h"

#include "questionbank.h"
#include "report.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool holdsALineBreak(const QString& field)
{
    return std::any_of(field.begin(), field.end(), [](QChar c) {
        return c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == QChar(0x85) ||
               c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

QString fields(const Report::TReadReport& r)
{
    QStringList readings;
    for (const QDateTime& m : r.readings)
        readings << m.toString(Qt::ISODate);
    return u"pupil=%1|correct=%2|wrong=%3|date=%4|time=%5|readings=%6"_s.arg(r.pupil)
        .arg(r.correct)
        .arg(r.wrong)
        .arg(r.date, r.time, readings.join(u','));
}

} // namespace

QString checkReportReading(QByteArrayView bytes)
{
    const Report::TReadResult read = Report::parse(bytes.toByteArray());
    if (!read.report)
        return read.reason.isEmpty() ? u"turned down without a reason"_s : QString();
    Report::TReadReport r = *read.report;
    if (r.correct + r.wrong != TQuestionBank::Size)
        return u"the counts add up to %1"_s.arg(r.correct + r.wrong);
    for (const QString* field : {&r.pupil, &r.date, &r.time})
        if (holdsALineBreak(*field))
            return u"a field holds a line break: "_s + *field;
    const Report::TReadResult again = Report::parse(Report::text(r).toUtf8());
    if (!again.report)
        return u"saved again as UTF-8 it is no report: "_s + again.reason;
    if (fields(*again.report) != fields(r))
        return u"saved again as UTF-8 it reads otherwise:\n"_s + fields(r) + u"\n"_s + fields(*again.report);
    // Settling against any file time leaves one of the readings, or none when there is none.
    Report::settle(r, QDateTime(QDate(2026, 12, 15), QTime(9, 5, 3)),
                   QDateTime(QDate(2026, 12, 16), QTime()));
    if (r.moment.isValid() != !r.readings.isEmpty() || (r.moment.isValid() && !r.readings.contains(r.moment)))
        return u"settled on a moment that is no reading"_s;
    return {};
}
