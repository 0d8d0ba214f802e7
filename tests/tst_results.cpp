// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowsupport.h"

#include "correctanswers.h"
#include "gauge.h"
#include "report.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {
QString visibleWord()
{
    QStringList words;
    for (QLabel* label : {succ->Label9, succ->Label10, succ->Label11})
        if (!label->isHidden())
            words << label->text();
    return words.join(u',');
}
} // namespace

class TestResults : public QObject
{
    Q_OBJECT

private slots:
    void resultsForAScore_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("percent");
        QTest::newRow("0") << 0 << u"балів"_s << 0;
        QTest::newRow("1") << 1 << u"бал"_s << 8;
        QTest::newRow("2") << 2 << u"бала"_s << 16;
        QTest::newRow("4") << 4 << u"бала"_s << 33;
        QTest::newRow("5") << 5 << u"балів"_s << 41;
        QTest::newRow("12") << 12 << u"балів"_s << 100;
    }
    void resultsForAScore()
    {
        QFETCH(int, score);
        QFETCH(QString, word);
        QFETCH(int, percent);
        Windows windows;
        succ->showResult(score);
        QCOMPARE(succ->Label5->text(), QString::number(score));
        QCOMPARE(succ->Label6->text(), QString::number(12 - score));
        QCOMPARE(succ->Label8->text(), QString::number(score));
        QCOMPARE(visibleWord(), word);
        QCOMPARE(succ->CGauge1->percent(), percent);

        // Shown again for another pupil, every label takes the new values.
        succ->showResult(score == 1 ? 3 : 1);
        QCOMPARE(succ->Label5->text(), score == 1 ? u"3"_s : u"1"_s);
        QCOMPARE(succ->Label6->text(), score == 1 ? u"9"_s : u"11"_s);
        QCOMPARE(visibleWord(), score == 1 ? u"бала"_s : u"бал"_s);
    }

    void correctAnswersList()
    {
        Windows windows;
        const QStringList lines = succ->Memo1->toPlainText().split(u'\n');
        QCOMPARE(lines, ::correctAnswersList()); // checked against the bank with the questions
        QCOMPARE(lines.size(), 42);
        QCOMPARE(lines.first(), u"1. Пані Барлотті займалася"_s);
        QCOMPARE(lines.last(), u"хлопчика"_s);
        QCOMPARE(lines[2], QString());
        QCOMPARE(lines[14], u"   а/відіслати його назад"_s);
        const QList<int> splitLines{10, 13, 17, 21, 31, 35, 39, 41}; // end with one space
        for (int line = 1; line <= 42; ++line) {
            const QString& text = lines[line - 1];
            const bool split = splitLines.contains(line);
            QVERIFY2(text.endsWith(u' ') == split && !text.endsWith(u"  "_s), qPrintable(text));
        }
    }

    // The details fold out to the right and back; the width is kept between showings.
    void detailsToggle()
    {
        Windows windows;
        succ->showResult(7);
        int shownWidth = 0;
        whenModal(succ, [&] {
            const QPoint topLeft = succ->pos();
            succ->BitBtn2->click();
            QCOMPARE(succ->width() + Tsucc::FrameWidth, 917);
            QCOMPARE(succ->height(), 306);
            QCOMPARE(succ->pos(), topLeft);
            QCOMPARE(succ->detailsShown, 1);
            QVERIFY(succ->GroupBox3->geometry().right() < succ->width());
            succ->close();
        });
        succ->showModal();
        whenModal(succ, [&] {
            shownWidth = succ->width();
            succ->BitBtn2->click();
            succ->close();
        });
        succ->showModal();
        QCOMPARE(shownWidth + Tsucc::FrameWidth, 917);
        QCOMPARE(succ->width() + Tsucc::FrameWidth, 556);
        QCOMPARE(succ->detailsShown, 0);
    }

    // Tab leaves the answers field as it leaves the buttons, and does not reach it while it is folded away
    // outside the window.
    void tabAndTheFoldedAnswers()
    {
        Windows windows;
        succ->showResult(7);
        QStringList road;
        whenModal(succ, [&] {
            QVERIFY(QTest::qWaitForWindowActive(succ));
            succ->BitBtn1->setFocus();
            const auto tabs = [&](int count) {
                for (int i = 0; i < count; ++i) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    road << QApplication::focusWidget()->objectName();
                }
            };
            tabs(4);
            road << u"|"_s;
            succ->BitBtn2->setFocus();
            QTest::keyClick(succ->BitBtn2, Qt::Key_Space);
            QCOMPARE(succ->detailsShown, 1);
            tabs(3);
            QCOMPARE(succ->Memo1->toPlainText(), ::correctAnswersList().join(u'\n')); // no Tab typed in
            road << u"|"_s;
            succ->BitBtn2->setFocus();
            QTest::keyClick(succ->BitBtn2, Qt::Key_Space);
            tabs(3);
            succ->close();
        });
        succ->showModal();
        QCOMPARE(road,
                 (QStringList{u"BitBtn2"_s, u"BitBtn3"_s, u"BitBtn1"_s, u"BitBtn2"_s, u"|"_s, u"BitBtn3"_s,
                              u"Memo1"_s, u"BitBtn1"_s, u"|"_s, u"BitBtn3"_s, u"BitBtn1"_s, u"BitBtn2"_s}));
    }

    // The counts and the grade are told once the window is in front.
    void theResultsAreAnnounced()
    {
        Windows windows;
        NotificationLog log;
        succ->showResult(7);
        QVERIFY(log.said().isEmpty());
        whenModal(succ, [&] {
            QVERIFY(QTest::qWaitForWindowActive(succ));
            QTRY_COMPARE(
                log.said(),
                QStringList{u"Вірних відповідей: 7. Не вірних відповідей: 5. Ваша оцінка: 7 балів."_s});
            succ->close();
        });
        succ->showModal();
    }

    void leavingShowsTheTestWindowAgain_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("exit button") << false;
        QTest::newRow("close box") << true;
    }
    void leavingShowsTheTestWindowAgain()
    {
        QFETCH(bool, closeBox);
        Windows windows;
        whenModal(succ, [&] { closeBox ? (void)succ->close() : succ->BitBtn3->click(); });
        succ->showModal();
        QVERIFY(!succ->isVisible());
        QVERIFY(test->isVisible());
        QVERIFY(!succ->inModalRun());
    }

    void savingTheReport()
    {
        Windows windows;
        QTemporaryDir dir;
        logi->Edit1->setText(u"Шевченко"_s);
        logi->Edit2->setText(u"Тарас"_s);
        succ->showResult(7);
        QStringList lastNames;
        const QString chosen = dir.filePath(u"звіт.rtf"_s);
        succ->SaveDialog1 = [&](const QString& last) {
            lastNames << last;
            return chosen;
        };
        const QStringList boxes = answeringBoxes([] { succ->BitBtn1->click(); },
                                                 [](QMessageBox* box) { press(box, QMessageBox::Ok); });
        QVERIFY(boxes.isEmpty());
        QFile file(chosen + u".rtf"_s); // ".rtf" is appended even to a name that has it
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0], Report::toWindows1251(u"Тестування пройшов учень Шевченко Тарас."_s) + '\r');
        QCOMPARE(lines[2], Report::toWindows1251(u"Вірних відповідей - 7"_s) + '\r');
        QCOMPARE(lines[3], Report::toWindows1251(u"Не вірних відповідей - 5"_s) + '\r');
        QVERIFY(lines[4].startsWith(Report::toWindows1251(u"Тест пройдено: "_s)));

        succ->BitBtn1->click(); // the dialog offers the name chosen last time
        QCOMPARE(lastNames, (QStringList{QString(), chosen}));
    }

    void cancellingWritesNothing()
    {
        Windows windows;
        QTemporaryDir dir;
        succ->SaveDialog1 = [](const QString&) { return QString(); };
        const QStringList boxes = answeringBoxes([] { succ->BitBtn1->click(); },
                                                 [](QMessageBox* box) { press(box, QMessageBox::Ok); });
        QVERIFY(boxes.isEmpty());
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void aMissingFolderIsReported()
    {
        Windows windows;
        QTemporaryDir dir;
        const QString chosen = dir.filePath(u"missing/report"_s);
        succ->SaveDialog1 = [&](const QString&) { return chosen; };
        bool stillOpen = false;
        QStringList boxes;
        whenModal(succ, [&] {
            boxes = answeringBoxes([] { succ->BitBtn1->click(); },
                                   [](QMessageBox* box) {
                                       QCOMPARE(box->icon(), QMessageBox::Critical);
                                       press(box, QMessageBox::Ok);
                                   });
            stillOpen = succ->isVisible() && succ->inModalRun();
            succ->close();
        });
        succ->showModal();
        QCOMPARE(boxes, QStringList{TApplication::title() + u"|Cannot create file "_s + chosen + u".rtf."_s});
        QVERIFY(stillOpen);
        QVERIFY(!QFile::exists(chosen + u".rtf"_s));
    }
};

WINDOW_TEST_MAIN(TestResults)
#include "tst_results.moc"
