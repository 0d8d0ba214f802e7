// SPDX-License-Identifier: GPL-3.0-or-later
#include "Main.h"

#include "Er_v.h"
#include "Login.h"
#include "Succesful.h"
#include "accessibility.h"
#include "controls.h"
#include "dialogs.h"
#include "fonts.h"
#include "gauge.h"
#include "guard.h"
#include "layout.h"
#include "palette.h"
#include "spoken.h"
#include "statusbar.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

using namespace Qt::StringLiterals;

// Shows a running test and passes the pupil's actions to the attempt. Clicks on the pictures call
// the attempt, which answers through the TAttemptView methods: they fill the question, the gauge,
// the status line and the countdown label, ask and inform, and move on to the login or results
// window. Timer1 drives the countdown and opens the failure window when time is up, while Timer2
// only refreshes the clock. The login, failure and results windows are reached through their
// global pointers, which must be set before a test starts.
Ttest* test = nullptr;

// Members are built in the header's order: attempt first, then countdown. The attempt receives
// *this before any widget exists, so its constructor must not call back into the view.
Ttest::Ttest(QWidget* parent) : TForm(parent), countdown(*placeTimer(this, "Timer1", 1000))
{
    setWindowTitle(u"test"_s);
    setBorder(Border::Single, {701, 383});
    setBackground(this, Palette::white);
    setFont(designFont(u"MS Sans Serif"_s, 11));

    //                                   name            left  top  width height
    progress = place<TGauge>(this, "progress", {0, 0, 697, 25}, TGauge::Kind::HorizontalBar);
    GroupBox1 = place<QGroupBox>(this, "GroupBox1", {0, 24, 561, 337});
    StaticText1 = place<TStaticText>(GroupBox1, "StaticText1", {16, 24, 529, 81});
    // Placed without a size; adjustSize() below gives it the size of its text once text and font
    // are set. Label4, Label5 and Label2 are treated the same way.
    Label3 = place<QLabel>(GroupBox1, "Label3", {40, 131, 0, 0});
    Label4 = place<QLabel>(GroupBox1, "Label4", {40, 203, 0, 0});
    Label5 = place<QLabel>(GroupBox1, "Label5", {40, 275, 0, 0});
    Radio1 = place<QRadioButton>(GroupBox1, "Radio1", {24, 136, 17, 17});
    Radio2 = place<QRadioButton>(GroupBox1, "Radio2", {24, 208, 17, 17});
    Radio3 = place<QRadioButton>(GroupBox1, "Radio3", {24, 280, 17, 17});
    RadioButton1 = place<TStaticText>(GroupBox1, "RadioButton1", {64, 119, 481, 50});
    RadioButton2 = place<TStaticText>(GroupBox1, "RadioButton2", {64, 192, 481, 49});
    RadioButton3 = place<TStaticText>(GroupBox1, "RadioButton3", {64, 264, 481, 49});
    Label2 = place<QLabel>(GroupBox1, "Label2", {24, 312, 0, 0});
    GroupBox2 = place<QGroupBox>(this, "GroupBox2", {568, 24, 129, 81});
    Label1 = place<QLabel>(GroupBox2, "Label1", {15, 24, 105, 46});
    GroupBox3 = place<QGroupBox>(this, "GroupBox3", {568, 104, 129, 257});
    Image1 = place<TImage>(GroupBox3, "Image1", {32, 16, 72, 72});
    Image2 = place<TImage>(GroupBox3, "Image2", {32, 96, 72, 72});
    Image3 = place<TImage>(GroupBox3, "Image3", {32, 176, 72, 72});
    // Panels are addressed by index: setStatusText() writes 0, the clock writes 2, and 1 keeps its
    // caption. Inserting a panel means changing those indexes.
    StatusBar1 = place<TStatusBar>(this, "StatusBar1", {0, 364, 701, 19},
                                   QList<TStatusBar::Panel>{{547, true, u"Текст"_s},
                                                            {38, false, u"Зараз:"_s},
                                                            {100, false, u"12:34:56"_s}});
    // The same timer the countdown holds, so Timer1Timer() hears the countdown's own ticks. Unlike
    // Timer2, it is not started in this constructor.
    Timer1 = &countdown.timer();
    Timer2 = placeTimer(this, "Timer2", 1000);

    progress->setFramed(true);
    // The gauge counts in questions, so setProgress() takes a value on that scale, not a
    // percentage.
    progress->setMaxValue(attempt.questionCount());
    progress->setAccessibleName(u"Прогрес тесту"_s);

    GroupBox1->setTitle(u" Питання для тесту "_s);
    setBackground(GroupBox1, Palette::cream);
    StaticText1->setText(u"Короче тут должно бути якесь питання зараз, но мені..."_s);
    StaticText1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    StaticText1->setFrameStyle(QFrame::Box | QFrame::Plain);
    setLook(StaticText1, designFont(u"Times New Roman"_s, 24, true), Palette::navy);

    // Index i means the same option in all four lists; their order and the loop's bound of 3 must
    // change together.
    const QList<QLabel*> letters{Label3, Label4, Label5};
    const QStringList letterTexts{u"A)"_s, u"Б)"_s, u"В)"_s}; // Latin A, Cyrillic Б and В, as designed
    const QList<TStaticText*> optionTexts{RadioButton1, RadioButton2, RadioButton3};
    const QStringList designTexts{u"а відповідь"_s, u"б відповідь"_s, u"в відповідь"_s};
    for (int i = 0; i < 3; ++i) {
        letters[i]->setText(letterTexts[i]);
        letters[i]->setAccessibleName(Spoken::readable(letterTexts[i]));
        setLook(letters[i], designFont(u"Times New Roman"_s, 21, true), Palette::red);
        letters[i]->adjustSize();
        optionTexts[i]->setText(designTexts[i]);
        optionTexts[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        optionTexts[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setLook(optionTexts[i], designFont(u"Times New Roman"_s, 21), Palette::green);
    }
    // One option is chosen from the start, so selectedOption() gives 1 even if the pupil touches
    // nothing.
    Radio1->setChecked(true);

    // A ruled line of 1 + 86 + 1 = 88 characters.
    Label2->setText(u'|' + QString(86, u'_') + u'|');
    Label2->adjustSize();

    GroupBox2->setTitle(u" Відлік часу  для тесту "_s);
    Label1->setText(TCountdown::labelText(TCountdown::FullTime));
    Label1->setAccessibleName(Spoken::timeLeft(TCountdown::FullTime));
    Label1->setAlignment(Qt::AlignCenter);
    setLook(Label1, designFont(u"MS Sans Serif"_s, 40, true), Palette::red);
    setBackground(Label1, Palette::white);
    // Named by the time it shows in words, inside the group that says what it counts: "04:58" would be
    // read as figures.

    GroupBox3->setTitle(u" Навігація "_s);
    const QList<TImage*> images{Image1, Image2, Image3};
    const QStringList pictures{u"change_pupil.jpg"_s, u"retake.jpg"_s, u"next.jpg"_s};
    const QStringList hints{u"Змінити учня"_s, u"Пройти тест знову"_s, u"Наступне питання"_s};
    for (int i = 0; i < 3; ++i) {
        images[i]->setPicture(pictures[i]);
        images[i]->setToolTip(hints[i]);
        images[i]->setToolTipDuration(2500);
        images[i]->setAccessibleName(hints[i]);
    }

    setTabOrder(Radio1, Radio2);
    setTabOrder(Radio2, Radio3);
    setTabOrder(Radio3, Image1);
    setTabOrder(Image1, Image2);
    setTabOrder(Image2, Image3);

    connect(Timer1, &QTimer::timeout, this, handler(this, &Ttest::Timer1Timer));
    connect(Timer2, &QTimer::timeout, this, handler(this, &Ttest::Timer2Timer));
    connect(Image1, &QAbstractButton::clicked, this, handler(this, &Ttest::Image1Click));
    connect(Image2, &QAbstractButton::clicked, this, handler(this, &Ttest::Image2Click));
    connect(Image3, &QAbstractButton::clicked, this, handler(this, &Ttest::Image3Click));
    connect(RadioButton1, &TStaticText::clicked, this, handler(this, &Ttest::RadioButton1Click));
    connect(RadioButton2, &TStaticText::clicked, this, handler(this, &Ttest::RadioButton2Click));
    connect(RadioButton3, &TStaticText::clicked, this, handler(this, &Ttest::RadioButton3Click));

    clockPatterns = TClockPatterns::fromLocale(QLocale::system());
    // Only now, with the widgets built, can the attempt use the view's methods, which write to
    // them.
    FormCreate();
    Timer2->start();
}

void Ttest::FormCreate()
{
    attempt.initialize();
}

// Refreshes the cached patterns when the system locale changes, so the clock follows without a
// restart. The base class still gets every event.
void Ttest::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        clockPatterns = TClockPatterns::fromLocale(QLocale::system());
    TForm::changeEvent(event);
}

void Ttest::Timer1Timer()
{
    const TCountdown::Tick tick = countdown.tick();
    // Figures and spoken words come from one Tick, so they cannot disagree.
    Label1->setText(tick.label);
    Label1->setAccessibleName(tick.spoken);
    if (!tick.announcement.isEmpty())
        Accessibility::announce(this, tick.announcement); // also under a box that asks something
    // Checked last, so the label already shows the final time when the failure window opens.
    if (tick.expired)
        error_v->showModal();
}

void Ttest::Timer2Timer()
{
    StatusBar1->setPanelText(2, clockPanelText(clockPatterns.now()));
}

void Ttest::Image1Click()
{
    attempt.changePupil();
}

void Ttest::Image2Click()
{
    attempt.retake();
}

// The choice is read at the moment of the click, as 1 to 3 from top to bottom.
void Ttest::Image3Click()
{
    attempt.next(selectedOption());
}

int Ttest::selectedOption() const
{
    if (Radio1->isChecked())
        return 1;
    if (Radio2->isChecked())
        return 2;
    return Radio3->isChecked() ? 3 : 0;
}

// Qt radio buttons under one parent exclude each other by default, so checking one already clears
// the rest; the two calls with false spell out the same outcome.
void Ttest::RadioButton1Click()
{
    Radio1->setChecked(true);
    Radio2->setChecked(false);
    Radio3->setChecked(false);
}

void Ttest::RadioButton2Click()
{
    Radio2->setChecked(true);
    Radio1->setChecked(false);
    Radio3->setChecked(false);
}

void Ttest::RadioButton3Click()
{
    Radio3->setChecked(true);
    Radio2->setChecked(false);
    Radio1->setChecked(false);
}

// Brings back the login window that was hidden when the test began. Terror_v::BitBtn1Click()
// relies on the order: it closes this window first and the login window after it, so the one shown
// here does not stay open.
void Ttest::FormClose()
{
    logi->show();
}

QString Ttest::surname() const
{
    return logi->Edit1->text();
}

QString Ttest::givenName() const
{
    return logi->Edit2->text();
}

// Fills texts and accessible names together: a name left unset would keep the previous question in
// a screen reader. The checked radio is not touched, so the choice made for the last question
// stays.
void Ttest::showQuestion(const TQuestion& question)
{
    StaticText1->setText(question.text);
    const QString spokenQuestion = Spoken::readable(question.text);
    StaticText1->setAccessibleName(spokenQuestion);
    const QList<TStaticText*> optionTexts{RadioButton1, RadioButton2, RadioButton3};
    const QList<QRadioButton*> radios{Radio1, Radio2, Radio3};
    for (int i = 0; i < 3; ++i) {
        const QString& option = question.options[static_cast<std::size_t>(i)];
        optionTexts[i]->setText(option);
        optionTexts[i]->setAccessibleName(Spoken::readable(option));
        // a screen reader announces the option, not an empty button
        radios[i]->setAccessibleName(optionTexts[i]->accessibleName());
        radios[i]->setAccessibleDescription(spokenQuestion);
    }
    // Read with the options when the focus comes to them.
    GroupBox1->setAccessibleDescription(spokenQuestion);
}

void Ttest::setProgress(int value)
{
    progress->setProgress(value);
}

void Ttest::setStatusText(const QString& text)
{
    StatusBar1->setPanelText(0, text);
}

void Ttest::setQuestionGroupVisible(bool visible)
{
    // Qt would hand the focus of hidden options on to a picture, and Enter would press it; the window
    // keeps it instead, and the pictures stay reachable with Tab.
    if (!visible && GroupBox1->isAncestorOf(focusWidget()))
        setFocus();
    // The focus is moved before this line because hiding the group would make Qt move it.
    GroupBox1->setVisible(visible);
    // Back with the options, the chosen one takes the focus again.
    if (visible && isActiveWindow()) {
        // At most one radio is checked, so the focus is set once at most.
        for (QRadioButton* radio : {Radio1, Radio2, Radio3})
            if (radio->isChecked())
                radio->setFocus();
    }
}

// The spoken time comes from the countdown, not from the text, so the countdown must already stand
// at the value the caller passes.
void Ttest::setCountdownText(const QString& text)
{
    Label1->setText(text);
    Label1->setAccessibleName(Spoken::timeLeft(countdown.secondsLeft()));
}

void Ttest::announce(const QString& text)
{
    Accessibility::announceWhenActive(this, text);
}

// Stays true while another window or a box covers this one; hide() and close() make it false.
bool Ttest::onScreen() const
{
    return isVisible();
}

bool Ttest::askYesNo(const QString& text, const QString& caption)
{
    return Dialogs::askYesNo(text, caption);
}

void Ttest::inform(const QString& text)
{
    Dialogs::information(text);
}

void Ttest::startCountdown()
{
    countdown.startCountdown();
}

void Ttest::resetCountdown()
{
    countdown.resetCountdown();
}

void Ttest::stopCountdown()
{
    countdown.stopCountdown();
}

// Must come before showResultsModal(): it fills the labels the report is composed from and marks
// the autosave as due, which Tsucc::FormShow() then picks up.
void Ttest::showResult(int score)
{
    succ->showResult(score);
}

// The test window comes back when the results window closes, as Tsucc::FormClose() shows it again.
void Ttest::showResultsModal()
{
    hide();
    succ->showModal();
}

// The login window is shown first, so the program is not left without a window in between.
// FormClose() shows it once more, which changes nothing.
void Ttest::showLoginAndCloseTest()
{
    logi->show();
    close();
}
