// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "form.h"

class QLabel;
class QTimer;
class TBitBtn;

// The failure window: shown when the five minutes run out, it blinks its message and every way out
// of it ends the program.
class Terror_v : public TForm
{
    Q_OBJECT

public:
    explicit Terror_v(QWidget* parent = nullptr);

    QLabel* Label1;
    TBitBtn* BitBtn1;
    QTimer* Timer1;
    QTimer* Timer2;

    void Timer1Timer();
    void Timer2Timer();
    void BitBtn1Click();

protected:
    void FormClose() override;

private:
    void setLabelColor(const QColor& color);
};

extern Terror_v* error_v;
