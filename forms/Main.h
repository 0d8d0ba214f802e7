// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "attemptview.h"
#include "clock.h"
#include "countdown.h"
#include "form.h"
#include "testattempt.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class QTimer;
class TGauge;
class TImage;
class TStaticText;
class TStatusBar;

// The test window: one question at a time with its three options, the progress gauge, the countdown,
// the navigation pictures and a status bar with the pupil's line and a clock. It owns the attempt and
// both of its timers, and shows the attempt to the pupil.
class Ttest : public TForm, public TAttemptView
{
    Q_OBJECT

public:
    explicit Ttest(QWidget* parent = nullptr);

    TGauge* progress;
    QGroupBox* GroupBox1;
    TStaticText* StaticText1;
    // The option letters "A)", "Б)", "В)". The first is a Latin A on purpose, as the design has it; it
    // looks the same as the Cyrillic А beside the other two.
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    // The names are the design's and look swapped: Radio1..3 are the caption-less radio buttons that hold
    // the choice, RadioButton1..3 the option texts beside them, which select their radio when clicked.
    QRadioButton* Radio1;
    QRadioButton* Radio2;
    QRadioButton* Radio3;
    TStaticText* RadioButton1;
    TStaticText* RadioButton2;
    TStaticText* RadioButton3;
    QLabel* Label2;
    QGroupBox* GroupBox2;
    QLabel* Label1;
    QGroupBox* GroupBox3;
    TImage* Image1;
    TImage* Image2;
    TImage* Image3;
    TStatusBar* StatusBar1;
    QTimer* Timer1;
    QTimer* Timer2;

    TTestAttempt attempt{*this};
    TCountdown countdown;

    void FormCreate();
    void Timer1Timer();
    void Timer2Timer();
    void Image1Click();
    void Image2Click();
    void Image3Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();

    // TAttemptView
    QString surname() const override;
    QString givenName() const override;
    void showQuestion(const TQuestion& question) override;
    void setProgress(int value) override;
    void setStatusText(const QString& text) override;
    void setQuestionGroupVisible(bool visible) override;
    void setCountdownText(const QString& text) override;
    bool onScreen() const override;
    void announce(const QString& text) override;
    bool askYesNo(const QString& text, const QString& caption) override;
    void inform(const QString& text) override;
    void startCountdown() override;
    void resetCountdown() override;
    void stopCountdown() override;
    void showResult(int score) override;
    void showResultsModal() override;
    void showLoginAndCloseTest() override;

protected:
    void FormClose() override;
    void changeEvent(QEvent* event) override;

private:
    int selectedOption() const;
    TClockPatterns clockPatterns;
};

extern Ttest* test;
