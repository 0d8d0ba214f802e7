// SPDX-License-Identifier: GPL-3.0-or-later
#include "classsummary.h"

#include "missingpupils.h"
#include "reporttable.h"
#include "texts.h"

#include <QAbstractItemModel>
#include <QLocale>

using namespace Qt::StringLiterals;

// Turns each row into a share and adds or subtracts it in running totals, so a full count by of()
// and a view that updates row by row go through the same arithmetic. A missing pupil's row adds
// nothing, a report that is not the pupil's counted one adds only to reports, and a counted one
// brings its pupil and grade too. The texts are built from these totals alone.
TClassSummary::Share TClassSummary::shareOf(const QModelIndex& row)
{
    const QModelIndex pupil = row.siblingAtColumn(TReportTable::Pupil);
    if (pupil.data(TMissingPupils::MissingRole).toBool())
        return {};
    if (!pupil.data(TReportTable::CountedRole).toBool())
        return {true};
    const int grade = pupil.data(TReportTable::GradeRole).toInt();
    // A grade outside 0 … TQuestionBank::Size becomes -1, since count() uses it as an index into
    // pupilsPerGrade; the row still counts as a report.
    return {true, grade < 0 || grade > TQuestionBank::Size ? -1 : grade};
}

// With times = -1 this undoes an earlier add, so take() needs the very share that was added, not
// one read from the changed row: a grade going from 8 to 10 takes 8, then adds 10.
void TClassSummary::count(const Share& share, int times)
{
    if (!share.report)
        return;
    reports += times;
    if (share.grade < 0)
        return;
    pupils += times;
    pupilsPerGrade[share.grade] += times;
    gradeSum += qint64(share.grade) * times;
}

TClassSummary TClassSummary::of(const QAbstractItemModel& rows, const TMissingPupils* missing)
{
    TClassSummary s;
    if (missing) {
        s.listed = missing->listed();
        s.handedIn = missing->handedIn();
    }
    for (int row = 0; row < rows.rowCount(); ++row)
        s.add(shareOf(rows.index(row, TReportTable::Pupil)));
    return s;
}

QString TClassSummary::text() const
{
    const QLocale ukrainian(QLocale::Ukrainian, QLocale::Ukraine);
    QString text = u"Звітів: %1, учнів: %2"_s.arg(reports).arg(pupils);
    // With no graded pupil meanGrade() gives 0, which would read as a real mean, so it is left
    // out.
    if (pupils > 0)
        text += u", середня оцінка: "_s + ukrainian.toString(meanGrade(), 'f', 1);
    if (listed > 0)
        text += u"; здали %1 з %2"_s.arg(handedIn).arg(listed);
    return text;
}

QString TClassSummary::chartDescription() const
{
    QStringList grades;
    for (int grade = TQuestionBank::Size; grade >= 0; --grade)
        if (pupilsPerGrade[grade] > 0)
            grades << gradeText(grade) + u": "_s + pupilsText(pupilsPerGrade[grade]);
    return grades.isEmpty() ? u"Звітів немає"_s : grades.join(u"; "_s);
}

QString gradeText(int grade)
{
    return QString::number(grade) + u' ' + Texts::plural(grade, u"бал"_s, u"бали"_s, u"балів"_s);
}

QString pupilsText(int count)
{
    return QString::number(count) + u' ' + Texts::plural(count, u"учень"_s, u"учні"_s, u"учнів"_s);
}
