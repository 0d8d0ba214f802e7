// SPDX-License-Identifier: GPL-3.0-or-later
#include "handin.h"

#include "printing.h"
#include "reporttable.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>

using namespace Qt::StringLiterals;

// Prepares the results sheet: classOf() suggests a class name, the dialog lets the teacher edit it
// and the test's title, and printHandIn() builds the printout from the answers and opens the
// preview. Cancelling the dialog ends it before anything is built.
THandInDialog::THandInDialog(const QString& className, QWidget* parent)
    : QDialog(parent), classEdit(new QLineEdit(className, this)),
      testEdit(new QLineEdit(u"Тест за оповіданням"_s, this))
{
    setWindowTitle(u"Відомість результатів"_s);
    classEdit->setObjectName(u"className"_s);
    testEdit->setObjectName(u"testTitle"_s);
    auto* form = new QFormLayout(this);
    form->addRow(u"&Клас:"_s, classEdit);
    form->addRow(u"&Тест:"_s, testEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(u"&Переглянути…"_s);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    classEdit->selectAll();
    setMinimumWidth(fontMetrics().averageCharWidth() * 60); // the title and a test's name whole
}

QString THandInDialog::className() const
{
    // Outer and repeated spaces are dropped; the result may be empty, as the dialog accepts an
    // empty field.
    return classEdit->text().simplified();
}

QString THandInDialog::testTitle() const
{
    return testEdit->text().simplified();
}

QString classOf(const QAbstractItemModel& rows, const QString& folder)
{
    QString subfolder;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QString in = rows.index(row, TReportTable::Class).data().toString();
        // The first row has nothing to compare with. "7-А" in every row gives "7-А"; "7-А"
        // followed by "7-Б" gives the folder's own name, as do no rows or empty cells.
        if (row > 0 && in != subfolder)
            return QFileInfo(folder).fileName();
        subfolder = in;
    }
    return subfolder.isEmpty() ? QFileInfo(folder).fileName() : subfolder;
}

void printHandIn(QWidget* parent, const QAbstractItemModel& rows, const TClassSummary& summary,
                 const QString& folder, const TDateRange& days)
{
    THandInDialog ask(classOf(rows, folder), parent);
    if (ask.exec() != QDialog::Accepted)
        return;
    // Built once, before the preview, so each repaint lays out the same content.
    const TPrintout out = handIn(rows, summary, ask.className(), ask.testTitle(), days);
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(out.title);
    if (parent)
        preview.resize(parent->size() * 9 / 10); // a page big enough to read

    // The preview asks for painting again when, say, the page setup changes. The lambda holds
    // references to locals, which stay alive because exec() blocks until the preview closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter* target) { print(out, *target, &preview); });
    preview.exec();
}
