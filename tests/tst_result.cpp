// SPDX-License-Identifier: GPL-3.0-or-later
#include "result.h"

#include <QTest>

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
        QCOMPARE(r.wrong, 12 - score);
        QCOMPARE(r.grade, score);
        QCOMPARE(int(r.word), word);
    }
};

QTEST_GUILESS_MAIN(TestResult)
#include "tst_result.moc"
