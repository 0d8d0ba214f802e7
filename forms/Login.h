// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class TBitBtn;
class TImage;

// The login window, the program's main window: the pupil types a surname and a given name and starts
// the test. Its two fields are the one store of the pupil's name.
class Tlogi : public TForm
{
    Q_OBJECT

public:
    explicit Tlogi(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLabel* Label2;
    TImage* Image1;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;
    QLineEdit* Edit1;
    QLineEdit* Edit2;

    void Edit1Change();
    void Edit2Change();
    void BitBtn1Click();
    void BitBtn2Click();

private:
    void keepOnOneLine(QLineEdit* edit);
    void enableStart();
};

extern Tlogi* logi;
