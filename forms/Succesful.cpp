// SPDX-License-Identifier: GPL-3.0-or-later
#include "Succesful.h"

#include "Login.h"
#include "Main.h"
#include "accessibility.h"
#include "application.h"
#include "classfolder.h"
#include "clock.h"
#include "controls.h"
#include "correctanswers.h"
#include "dialogs.h"
#include "fonts.h"
#include "gauge.h"
#include "journalchoice.h"
#include "guard.h"
#include "layout.h"
#include "palette.h"
#include "questionbank.h"
#include "report.h"
#include "reportcourier.h"
#include "result.h"
#include "spoken.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

Tsucc* succ = nullptr;

namespace {

QString askReportName(const QString& offeredName)
{
    return QFileDialog::getSaveFileName(nullptr, QString(), offeredName, QString(), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

} // namespace

Tsucc::Tsucc(QWidget* parent)
    : TForm(parent), SaveDialog1(askReportName),
      courier(new TReportCourier(TOutbox(), TReportCourier::UsualTiming, this))
{
    setWindowTitle(u"Результати тесту"_s);
    setBorder(Border::Dialog, {548, 306});
    setBackground(this, Palette::btnFace);
    setFont(designFont(u"MS Sans Serif"_s, 11));

    //                                 name          left  top  width height
    GroupBox1 = place<QGroupBox>(this, "GroupBox1", {0, 0, 545, 305});
    CGauge1 = place<TGauge>(GroupBox1, "CGauge1", {16, 32, 249, 249}, TGauge::Kind::Pie);
    Label1 = place<QLabel>(GroupBox1, "Label1", {288, 40, 54, 25});
    Label2 = place<QLabel>(GroupBox1, "Label2", {288, 88, 54, 25});
    Label3 = place<QLabel>(GroupBox1, "Label3", {352, 48, 0, 0});
    Label4 = place<QLabel>(GroupBox1, "Label4", {352, 96, 0, 0});
    Label5 = place<QLabel>(GroupBox1, "Label5", {512, 40, 0, 0});
    Label6 = place<QLabel>(GroupBox1, "Label6", {512, 88, 0, 0});
    GroupBox2 = place<QGroupBox>(GroupBox1, "GroupBox2", {288, 128, 241, 105});
    Label7 = place<QLabel>(GroupBox2, "Label7", {43, 24, 0, 0});
    Label8 = place<QLabel>(GroupBox2, "Label8", {75, 58, 0, 0});
    Label9 = place<QLabel>(GroupBox2, "Label9", {107, 58, 0, 0});
    Label10 = place<QLabel>(GroupBox2, "Label10", {107, 58, 0, 0});
    Label11 = place<QLabel>(GroupBox2, "Label11", {107, 58, 0, 0});
    BitBtn1 = place<TBitBtn>(GroupBox1, "BitBtn1", {288, 240, 81, 49});
    BitBtn2 = place<TBitBtn>(GroupBox1, "BitBtn2", {368, 240, 81, 49});
    BitBtn3 = place<TBitBtn>(GroupBox1, "BitBtn3", {448, 240, 81, 49});
    GroupBox3 = place<QGroupBox>(this, "GroupBox3", {552, 0, 353, 305});
    Memo1 = place<QPlainTextEdit>(GroupBox3, "Memo1", {8, 16, 337, 281});

    GroupBox1->setTitle(u" Відомості "_s);
    CGauge1->setMaxValue(TQuestionBank::Size);
    CGauge1->setProgress(8);
    CGauge1->setAccessibleName(u"Частка вірних відповідей"_s);

    for (auto [swatch, color] : {std::pair{Label1, Palette::green}, std::pair{Label2, Palette::red}}) {
        swatch->setText(QString(18, u' '));
        setBackground(swatch, color);
    }
    const QFont legendFont = designFont(u"Times New Roman"_s, 16);
    const QFont countFont = designFont(u"Times New Roman"_s, 27, true);
    Label3->setText(u"- вірних відповідей: "_s);
    setLook(Label3, legendFont, Palette::navy);
    Label4->setText(u"- не вірних відповідей:"_s);
    setLook(Label4, legendFont, Palette::navy);
    setLook(Label5, countFont, Palette::green);
    setLook(Label6, countFont, Palette::red);

    GroupBox2->setTitle(u" Оцінка "_s);
    GroupBox2->setAccessibleName(GroupBox2->title()); // Qt would name it after the group around it
    Label7->setText(u"Ваша оцінка:"_s);
    setLook(Label7, countFont, Palette::green);
    Label8->setText(u"12"_s);
    const QList<QLabel*> gradeLabels{Label8, Label9, Label10, Label11};
    const GradeWord words[]{GradeWord::Baliv, GradeWord::Bala, GradeWord::Bal};
    for (int i = 0; i < 3; ++i)
        gradeLabels[i + 1]->setText(gradeWordText(words[i]));
    for (QLabel* label : gradeLabels) {
        setLook(label, countFont, Palette::red);
        label->adjustSize();
    }
    for (QLabel* label : {Label3, Label4, Label7})
        label->adjustSize();
    // A number is read with what it counts.
    Label5->setAccessibleDescription(Label3->text().trimmed());
    Label6->setAccessibleDescription(Label4->text().trimmed());
    Label8->setAccessibleDescription(Label7->text());
    Label9->hide();
    Label10->hide();
    Label11->hide();

    BitBtn1->setText(u"Зберегти"_s);
    BitBtn1->setGlyph(u"save.png"_s);
    BitBtn2->setText(u"Подробиці"_s);
    BitBtn2->setGlyph(u"details.png"_s);
    BitBtn3->setText(u"Вихід"_s);
    BitBtn3->setGlyph(u"exit.png"_s);

    GroupBox3->setTitle(u" Правильні відповіді "_s);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // long lines wrap instead
    // Tab leaves it as it leaves every other control, and it is not reached while folded away.
    Memo1->setTabChangesFocus(true);
    Memo1->setFocusPolicy(Qt::NoFocus);

    connect(BitBtn1, &QAbstractButton::clicked, this, handler(this, &Tsucc::BitBtn1Click));
    connect(BitBtn2, &QAbstractButton::clicked, this, handler(this, &Tsucc::BitBtn2Click));
    connect(BitBtn3, &QAbstractButton::clicked, this, handler(this, &Tsucc::BitBtn3Click));
    connect(courier, &TReportCourier::notDelivered, this,
            [](const QString& why) { guarded([&] { Dialogs::error(why); }); });

    FormCreate();
    // Reports an earlier run left in the outbox: the results window is made as the program starts.
    courier->deliverWaiting();
}

void Tsucc::FormCreate()
{
    detailsShown = 0;
}

void Tsucc::showResult(int score)
{
    const TResult result = resultFor(score);
    CGauge1->setProgress(result.pie);
    Label5->setText(QString::number(result.correct));
    Label6->setText(QString::number(result.wrong));
    Label8->setText(QString::number(result.grade));
    Label9->setVisible(result.word == GradeWord::Baliv);
    Label10->setVisible(result.word == GradeWord::Bala);
    Label11->setVisible(result.word == GradeWord::Bal);
    for (QLabel* label : {Label5, Label6, Label8})
        label->adjustSize();
    Accessibility::announceWhenActive(this, Spoken::result(result));

    // Once for each attempt, when its results show.
    autosaveDue = true;
}

// The class folder the reports go to; empty when none is set, or when it is out of reach, which the
// pupil is then told. Without it the dialog behaves as it always did.
QString Tsucc::reachableClassFolder() const
{
    const QString folder = ClassFolder::path();
    if (folder.isEmpty())
        return {};
    if (const QString problem = ClassFolder::outOfReach(folder); !problem.isEmpty()) {
        Dialogs::error(problem);
        return {};
    }
    return folder;
}

// In the class folder each save is offered a name of its own, and a report there is replaced only when
// the pupil says so, also one saved under the offered name from another machine while the dialog was
// open; elsewhere the dialog offers the name chosen last time and asks nothing.
void Tsucc::saveReport()
{
    const QString folder = reachableClassFolder();
    for (;;) {
        const QString chosen = SaveDialog1(
            folder.isEmpty() ? lastChosenName
                             : ClassFolder::offeredName(folder, logi->Edit1->text(), logi->Edit2->text()));
        if (chosen.isEmpty())
            return;
        lastChosenName = chosen;
        if (folder.isEmpty()) {
            writeReport(chosen, Replacing::Allowed);
            return;
        }
        if (writeReport(chosen, Replacing::Never))
            return;
        if (askToReplace(chosen)) {
            writeReport(chosen, Replacing::Allowed);
            return;
        }
    }
}

bool Tsucc::askToReplace(const QString& chosen) const
{
    const QString file = QFileInfo(Report::fileName(chosen)).fileName();
    return Dialogs::askYesNo(u"Звіт «%1» уже є. Замінити його?"_s.arg(file), TApplication::title());
}

// False when the name was taken and replacing it not allowed; then nothing is written.
bool Tsucc::writeReport(const QString& chosen, Replacing replacing) const
{
    const QByteArray bytes = composeReport();
    if (replacing == Replacing::Never)
        return Report::writeNew(Report::fileName(chosen), bytes);
    Report::write(Report::fileName(chosen), bytes);
    return true;
}

QByteArray Tsucc::composeReport() const
{
    const TClockTexts now = TClockPatterns::fromLocale(QLocale::system()).now();
    return Report::compose(
        {logi->Edit1->text(), logi->Edit2->text(), Label5->text(), Label6->text(), now.date, now.time});
}

// Into the class folder under a name of its own, with no dialog, by way of the outbox and off this
// window's thread: a class folder that does not answer leaves the window answering. A failure, or a
// folder silent for a few seconds, is shown in the error box and leaves the window as it is, so the
// pupil can still save by hand; the report waits in the outbox and goes into the class folder once it
// answers. The same letter waits there for the teacher's journal on the network, unless sending is
// off; the network's troubles are never the pupil's, and are not shown.
void Tsucc::autosaveReport()
{
    const QString folder = ClassFolder::autosave() ? ClassFolder::path() : QString();
    const bool toJournal = TNetworkSettings::read().send;
    if (folder.isEmpty() && !toJournal)
        return;
    // Known by its attempt wherever it goes: a resend under it is the same report.
    courier->send({.id = test->attempt.id(),
                   .classFolder = folder,
                   .surname = logi->Edit1->text(),
                   .givenName = logi->Edit2->text(),
                   .created = QDateTime::currentDateTimeUtc(),
                   .report = composeReport(),
                   .sentAs = {},
                   .toJournal = toJournal});
}

void Tsucc::BitBtn1Click()
{
    saveReport();
}

// Only the width changes; the left edge and the height stay, unless the wider window would reach past
// the screen's edge.
void Tsucc::BitBtn2Click()
{
    detailsShown = detailsShown == 1 ? 0 : 1;
    const int outerWidth = detailsShown == 1 ? WideWidth : NarrowWidth;
    setFixedSize(outerWidth - FrameWidth, height());
    keepInsideScreen(); // on a small or scaled screen the folded-out answers must stay in sight
    Memo1->setFocusPolicy(detailsShown == 1 ? Qt::StrongFocus : Qt::NoFocus);
}

void Tsucc::BitBtn3Click()
{
    test->show();
    close();
}

// The list can be typed into; whatever a pupil typed there is gone for the next one.
void Tsucc::FormShow()
{
    Memo1->setPlainText(correctAnswersList().join(u'\n'));
    if (autosaveDue) {
        autosaveDue = false;
        // Once the window is up, so that an error box stands over it.
        QTimer::singleShot(0, this, handler(this, &Tsucc::autosaveReport));
    }
}

void Tsucc::FormClose()
{
    test->show();
}
