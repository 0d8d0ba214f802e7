// SPDX-License-Identifier: GPL-3.0-or-later
#include "result.h"

#include <QTest>

using namespace Qt::StringLiterals;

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

    // The grade as the results window and the teacher's journal write it.
    void gradeTexts_data()
    {
        QTest::addColumn<int>("grade");
        QTest::addColumn<QString>("text");
        const QString texts[] = {u"0 балів"_s,  u"1 бал"_s,    u"2 бала"_s,  u"3 бала"_s,  u"4 бала"_s,
                                 u"5 балів"_s,  u"6 балів"_s,  u"7 балів"_s, u"8 балів"_s, u"9 балів"_s,
                                 u"10 балів"_s, u"11 балів"_s, u"12 балів"_s};
        for (int grade = 0; grade <= 12; ++grade)
            QTest::addRow("grade %d", grade) << grade << texts[grade];
        // Counts beyond the quiz's: the one Ukrainian rule the journal's counts follow too.
        QTest::newRow("21") << 21 << u"21 бал"_s;
        QTest::newRow("22") << 22 << u"22 бала"_s;
        QTest::newRow("111") << 111 << u"111 балів"_s;
    }
    void gradeTexts()
    {
        QFETCH(int, grade);
        QFETCH(QString, text);
        QCOMPARE(gradeText(grade), text);
        if (grade <= 12)
            QCOMPARE(gradeWordText(resultFor(grade).word), text.section(u' ', 1));
    }
};

QTEST_GUILESS_MAIN(TestResult)
#include "tst_result.moc"
