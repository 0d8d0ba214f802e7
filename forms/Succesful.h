// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "form.h"

#include <functional>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class TBitBtn;
class TGauge;
class TReportCourier;

// The results window: a pie of right against wrong answers, the two counts and the grade; it saves the
// report and folds out the list of correct answers to the right.
class Tsucc : public TForm
{
    Q_OBJECT

public:
    explicit Tsucc(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    TGauge* CGauge1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QGroupBox* GroupBox2;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;
    TBitBtn* BitBtn3;
    QGroupBox* GroupBox3;
    QPlainTextEdit* Memo1;

    int detailsShown = 0;

    // Asks where to save the report, starting from the name offered (the one chosen last time, or a
    // fresh name in the class folder); empty when cancelled.
    std::function<QString(const QString& offeredName)> SaveDialog1;

    void showResult(int score);
    // Carries the reports from the outbox; the classroom network takes those for the journal from it.
    TReportCourier* reportCourier() const { return courier; }
    void saveReport();
    void autosaveReport();

    void FormCreate();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

    // Outer widths of the window with the answers folded in and out.
    static constexpr int NarrowWidth = 556;
    static constexpr int WideWidth = 917;
    static constexpr int FrameWidth = 8;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    QString reachableClassFolder() const;
    bool askToReplace(const QString& chosen) const;
    enum class Replacing { Allowed, Never };
    bool writeReport(const QString& chosen, Replacing replacing) const;
    QByteArray composeReport() const;

    QString lastChosenName;
    bool autosaveDue = false;
    TReportCourier* courier;
};

extern Tsucc* succ;
