// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QAbstractItemModel;
class QLineEdit;
struct TClassSummary;
struct TDateRange;

// Asks for what heads the results handed in: the class and the test, both editable.
class THandInDialog : public QDialog
{
    Q_OBJECT

public:
    THandInDialog(const QString& className, QWidget* parent = nullptr);

    QString className() const;
    QString testTitle() const;

private:
    QLineEdit* classEdit;
    QLineEdit* testEdit;
};

// The class a folder's rows are from: the subfolder all of them were read from, else the folder.
QString classOf(const QAbstractItemModel& rows, const QString& folder);

// The results to hand in, of the rows shown (and their summary) read from `folder` for the days shown:
// asked for the class and the test, then shown in Qt's print preview, from which the teacher prints.
void printHandIn(QWidget* parent, const QAbstractItemModel& rows, const TClassSummary& summary,
                 const QString& folder, const TDateRange& days);
