// SPDX-License-Identifier: GPL-3.0-or-later
#include "result.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks resultFor() for the scores 0 to 12: first the numbers and the GradeWord it returns, then
// the Ukrainian word gradeWordText() makes of that GradeWord. Each _data method fills a table, and
// the test method of the same name runs once for each of its rows.
class TestResult : public QObject
{
    Q_OBJECT

private slots:
    void grades_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("word");
        const GradeWord words[] = {GradeWord::Baliv, GradeWord::Bal,   GradeWord::Bala,  GradeWord::Bala,
                                   GradeWord::Bala,  GradeWord::Baliv, GradeWord::Baliv, GradeWord::Baliv,
                                   GradeWord::Baliv, GradeWord::Baliv, GradeWord::Baliv, GradeWord::Baliv,
                                   GradeWord::Baliv};
        // The array index is the score, so 13 entries are needed: words[4] is Bala, words[5] is
        // Baliv again.
        for (int score = 0; score <= 12; ++score)
            QTest::addRow("score %d", score) << score << int(words[score]);
    }
    void grades()
    {
        QFETCH(int, score);
        QFETCH(int, word);
        const TResult r = resultFor(score);
        QCOMPARE(r.pie, score);
        QCOMPARE(r.correct, score);
        // Right and wrong answers add up to 12: a score of 7 leaves 5 wrong.
        QCOMPARE(r.wrong, 12 - score);
        QCOMPARE(r.grade, score);
        QCOMPARE(int(r.word), word);
    }

    // The word after the grade as the results window writes it ("4 бала" stays the window's own).
    void gradeWords_data()
    {
        QTest::addColumn<int>("grade");
        QTest::addColumn<QString>("word");
        const QString words[] = {u"балів"_s, u"бал"_s,   u"бала"_s,  u"бала"_s,  u"бала"_s,
                                 u"балів"_s, u"балів"_s, u"балів"_s, u"балів"_s, u"балів"_s,
                                 u"балів"_s, u"балів"_s, u"балів"_s};
        for (int grade = 0; grade <= 12; ++grade)
            QTest::addRow("grade %d", grade) << grade << words[grade];
    }
    void gradeWords()
    {
        QFETCH(int, grade);
        QFETCH(QString, word);
        // The grade equals the score, so it can be passed to resultFor().
        QCOMPARE(gradeWordText(resultFor(grade).word), word);
    }
};

QTEST_GUILESS_MAIN(TestResult)
#include "tst_result.moc"
