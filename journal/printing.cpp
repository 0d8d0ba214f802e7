// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing.h"

#include "printpages.h"
#include "savedialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressDialog>
#include <QSaveFile>

using namespace Qt::StringLiterals;

TPrintResult printPages(const TPrintout& printout, QPagedPaintDevice& device, QWidget* parent)
{
    QPainter painter;
    if (!painter.begin(&device))
        return TPrintResult::Failed;
    const TPrintPages pages(printout, device);
    QProgressDialog progress(u"Сторінки журналу…"_s, u"Скасувати"_s, 0, pages.pageCount(), parent);
    progress.setWindowTitle(printout.title);
    progress.setWindowModality(Qt::WindowModal); // setValue() then lets the window repaint
    progress.setMinimumDuration(300);
    for (int page = 0; page < pages.pageCount(); ++page) {
        progress.setValue(page);
        if (progress.wasCanceled()) {
            if (auto* printer = dynamic_cast<QPrinter*>(&device))
                printer->abort();
            painter.end();
            return TPrintResult::Cancelled;
        }
        if (page > 0 && !device.newPage()) {
            painter.end();
            return TPrintResult::Failed;
        }
        pages.paintPage(painter, page);
        // Before the dialog shows, setValue() lets nothing through: the window repaints here. The
        // teacher's keys and clicks wait, so that nothing starts another job meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    progress.setValue(pages.pageCount());
    if (!painter.end())
        return TPrintResult::Failed;
    const auto* printer = dynamic_cast<const QPrinter*>(&device);
    return printer && printer->printerState() == QPrinter::Error ? TPrintResult::Failed : TPrintResult::Done;
}

TPrintResult print(const TPrintout& printout, QPrinter& printer, QWidget* parent)
{
    const TPrintResult result = printPages(printout, printer, parent);
    if (result == TPrintResult::Failed)
        QMessageBox::warning(parent, printout.title, u"Не вдалося надрукувати журнал."_s);
    return result;
}

void setUpPdf(QPdfWriter& writer, const TPrintout& printout)
{
    writer.setTitle(printout.title);
    writer.setCreator(u"storyquiz-journal"_s);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

TPrintResult savePdf(const TPrintout& printout, const QString& path, QWidget* parent)
{
    QSaveFile file(path); // the earlier file is replaced only by a whole new one
    TPrintResult result = TPrintResult::Failed;
    if (file.open(QIODevice::WriteOnly)) {
        QPdfWriter writer(&file);
        setUpPdf(writer, printout);
        result = printPages(printout, writer, parent);
    }
    // The buffer is flushed first: Qt 6.4's commit() moves the file into place even when its own last
    // flush fails on a full disk.
    if (result == TPrintResult::Done && (!file.flush() || !file.commit()))
        result = TPrintResult::Failed;
    if (result == TPrintResult::Failed)
        QMessageBox::warning(parent, printout.title,
                             u"Не вдалося записати %1."_s.arg(QDir::toNativeSeparators(path)));
    return result;
}

QString askPdfName(QWidget* parent, const QString& offered)
{
    QFileDialog dialog(parent, u"Зберегти в PDF"_s, QFileInfo(offered).path(), u"Документ PDF (*.pdf)"_s);
    dialog.selectFile(QFileInfo(offered).fileName());
    return chosenSaveName(dialog, u"pdf"_s);
}
