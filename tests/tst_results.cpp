// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowsupport.h"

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
// Drives the results window succ and checks its labels, gauge, answers list, folding details, Tab
// order, announcement and saved report. Each test makes a Windows object before it touches succ.
// Checks that need the open window go into a lambda handed to whenModal() before showModal() is
// called, and that lambda closes the window so that showModal() can return. The word after the
// grade is spread over three labels; joining the texts of those not hidden makes a comparison with
// one word fail if two are shown at once.
QString visibleWord()
{
    QStringList words;
    // isHidden() tells whether the label itself was hidden, so it works before the window is on
    // screen, when isVisible() would be false for all three.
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
        // The percent is 100 * score / 12 with the fraction dropped: 1 gives 8.33 and so 8, 5
        // gives 41.67 and so 41.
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
        // Score 1 is followed by 3 and the other scores by 1, so the word differs between the two
        // showings in each row.
        QCOMPARE(succ->Label5->text(), score == 1 ? u"3"_s : u"1"_s);
        QCOMPARE(succ->Label6->text(), score == 1 ? u"9"_s : u"11"_s);
        QCOMPARE(visibleWord(), score == 1 ? u"бала"_s : u"бал"_s);
    }

    // The list as the design has it (tests/data/correct_answers.txt), on screen each time the window
    // opens, whatever was typed into it before.
    void correctAnswersList()
    {
        Windows windows;
        QFile design(QFINDTESTDATA("data/correct_answers.txt"));
        QVERIFY(design.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString expected = QString::fromUtf8(design.readAll()).chopped(1); // no line break after the last
        // 41 line breaks separate 42 lines, the last break having been cut off.
        QCOMPARE(expected.count(u'\n'), 41);
        QStringList shown;
        for (int showing = 0; showing < 2; ++showing) {
            whenModal(succ, [&] {
                // The text is taken before the typing, so the second entry would hold the typed
                // words if they had outlived the first showing.
                shown << succ->Memo1->toPlainText();
                QTest::keyClicks(succ->Memo1, u"typed by a pupil"_s);
                succ->close();
            });
            succ->showModal();
        }
        QCOMPARE(shown, (QStringList{expected, expected}));
    }

    // The details fold out to the right and back; the width is kept between showings. The window was
    // designed 556 px wide outside, 917 px folded out, with a dialog frame of 8 px: 548 and 909 inside.
    void detailsToggle()
    {
        Windows windows;
        succ->showResult(7);
        QCOMPARE(succ->width(), 548);
        QCOMPARE(succ->height(), 306);
        int shownWidth = 0;
        whenModal(succ, [&] {
            const QPoint topLeft = succ->pos();
            // QRect::right() is left + width - 1, hence the + 1. A frame starting at x = 100 ends
            // before 1017, which fits if the screen's first column outside is 1017 or more.
            const bool roomToTheRight =
                succ->frameGeometry().left() + 917 <= succ->screen()->availableGeometry().right() + 1;
            succ->BitBtn2->click();
            QCOMPARE(succ->width(), 909);
            QCOMPARE(succ->height(), 306);
            if (roomToTheRight) // else see foldedOutWindowStaysOnScreen
                QCOMPARE(succ->pos(), topLeft);
            QCOMPARE(succ->detailsShown, 1);
            QVERIFY(succ->GroupBox3->geometry().right() < succ->width());
            succ->close();
        });
        succ->showModal();
        // This showing starts unfolded, as the last one ended, so the same button now folds the
        // details in and brings the width back to 548.
        whenModal(succ, [&] {
            shownWidth = succ->width();
            succ->BitBtn2->click();
            succ->close();
        });
        succ->showModal();
        QCOMPARE(shownWidth, 909);
        QCOMPARE(succ->width(), 548);
        QCOMPARE(succ->detailsShown, 0);
    }

    // Folded out on a small or scaled screen (run again at 125 % of a 1280-wide screen), the window
    // moves left as far as it must to stay inside the screen, never past its left edge, and keeps its
    // size and height.
    void foldedOutWindowStaysOnScreen()
    {
        Windows windows;
        succ->showResult(7);
        QRect room, narrow, wide;
        whenModal(succ, [&] {
            room = succ->screen()->availableGeometry();
            narrow = succ->frameGeometry();
            succ->BitBtn2->click();
            wide = succ->frameGeometry();
            succ->close();
        });
        succ->showModal();
        qInfo("screen %dx%d, window from x = %d, %d px wide folded out", room.width(), room.height(),
              narrow.left(), wide.width());
        // The frame is the same in both states, so the outer width grows by the inner difference,
        // 361 px.
        QCOMPARE(wide.width(), narrow.width() + 909 - 548);
        QCOMPARE(wide.height(), narrow.height());
        QCOMPARE(wide.top(), narrow.top());
        // The window stays put if it fits, else its right edge meets the screen's. On a screen
        // from 0 to 1023, a window 917 px wide may start at 107 at most: from 300 it moves to 107,
        // from 50 it does not move.
        const int asFarAsNeeded = std::min(narrow.left(), room.right() + 1 - wide.width());
        // On a screen narrower than the window the value above falls outside, and the left edge
        // wins: 800 - 917 = -117 becomes 0.
        QCOMPARE(wide.left(), std::max(room.left(), asFarAsNeeded));
        if (wide.width() <= room.width())
            QVERIFY(room.contains(wide));
    }

    // Tab leaves the answers field as it leaves the buttons, and does not reach it while it is folded away
    // outside the window.
    void tabAndTheFoldedAnswers()
    {
        Windows windows;
        succ->showResult(7);
        QStringList road;
        whenModal(succ, [&] {
            // QApplication::focusWidget() is null while no widget of the program has the focus, so
            // tabs() needs the window to be active first.
            QVERIFY(QTest::qWaitForWindowActive(succ));
            succ->BitBtn1->setFocus();
            // Each Tab goes to the widget that has the focus at that moment, and the widget it
            // leads to is noted. The starting widget is therefore not in the list.
            const auto tabs = [&](int count) {
                for (int i = 0; i < count; ++i) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    road << QApplication::focusWidget()->objectName();
                }
            };
            // Four steps from BitBtn1 go round the three buttons and one further, which shows that
            // the round closes without Memo1.
            tabs(4);
            // The bars split the list into three stages: folded, unfolded, folded again.
            road << u"|"_s;
            succ->BitBtn2->setFocus();
            QTest::keyClick(succ->BitBtn2, Qt::Key_Space);
            QCOMPARE(succ->detailsShown, 1);
            const QString answers = succ->Memo1->toPlainText();
            // From BitBtn2 the stops are now BitBtn3, Memo1 and BitBtn1, so the third Tab has to
            // get out of the answers field.
            tabs(3);
            QCOMPARE(succ->Memo1->toPlainText(), answers); // no Tab typed in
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
        // showResult() alone announces nothing; the text waits until the window is open.
        QVERIFY(log.said().isEmpty());
        whenModal(succ, [&] {
            QVERIFY(QTest::qWaitForWindowActive(succ));
            // The announcement may come a little after the window turns active, so the comparison
            // is repeated until it holds or the time runs out.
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
        // Both arms of the conditional must be void: close() returns a bool, click() nothing.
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
        fillInTheTestPupil();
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
        // ".rtf" is appended even to a name that has it. Read and closed, since Windows replaces no
        // file that is open, and the dialog saves it again below.
        const QList<QByteArray> lines = readFile(chosen + u".rtf"_s).split('\n');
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
        // An empty name stands for a cancelled dialog.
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
        // The folder "missing" is not created, so the file in it cannot be opened.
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
            // Read after the box was answered: a failed save must leave the window open and its
            // modal run going.
            stillOpen = succ->isVisible() && succ->inModalRun();
            succ->close();
        });
        succ->showModal();
        // A box is listed as its title, a bar and its text; the name in the text already carries
        // the appended ".rtf".
        QCOMPARE(boxes, QStringList{TApplication::title() + u"|Cannot create file "_s + chosen + u".rtf."_s});
        QVERIFY(stillOpen);
        QVERIFY(!QFile::exists(chosen + u".rtf"_s));
    }
};

WINDOW_TEST_MAIN(TestResults)
#include "tst_results.moc"
