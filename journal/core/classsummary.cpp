// SPDX-License-Identifier: GPL-3.0-or-later
#include "classsummary.h"

#include "missingpupils.h"
#include "reporttable.h"
#include "texts.h"

#include <QAbstractItemModel>
#include <QLocale>

using namespace Qt::StringLiterals;

TClassSummary TClassSummary::of(const QAbstractItemModel& rows, const TMissingPupils* missing)
{
    TClassSummary s;
    if (missing) {
        s.listed = missing->listed();
        s.handedIn = missing->handedIn();
    }
    int sum = 0;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QModelIndex index = rows.index(row, TReportTable::Pupil);
        if (index.data(TMissingPupils::MissingRole).toBool())
            continue;
        ++s.reports;
        if (!index.data(TReportTable::CountedRole).toBool())
            continue;
        const int grade = index.data(TReportTable::GradeRole).toInt();
        if (grade < 0 || grade > TQuestionBank::Size)
            continue;
        ++s.pupils;
        ++s.pupilsPerGrade[grade];
        sum += grade;
    }
    s.meanGrade = s.pupils > 0 ? double(sum) / s.pupils : 0;
    return s;
}

QString TClassSummary::text() const
{
    const QLocale ukrainian(QLocale::Ukrainian, QLocale::Ukraine);
    QString text = u"Звітів: %1, учнів: %2"_s.arg(reports).arg(pupils);
    if (pupils > 0)
        text += u", середня оцінка: "_s + ukrainian.toString(meanGrade, 'f', 1);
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
