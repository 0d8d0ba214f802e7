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

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// What most printers can print up to from the paper's edge; a printer that needs more keeps its own.
constexpr qreal LeastMarginMm = 10;

// The margins a printer can print, at least: a PDF's default, or a printer's "print to file", would put
// the text a few millimetres from the edge, where the printer leaves it out.
void keepPrintableMargins(QPagedPaintDevice& device)
{
    const QMarginsF margins = device.pageLayout().margins(QPageLayout::Millimeter);
    device.setPageMargins(
        QMarginsF(std::max(margins.left(), LeastMarginMm), std::max(margins.top(), LeastMarginMm),
                  std::max(margins.right(), LeastMarginMm), std::max(margins.bottom(), LeastMarginMm)),
        QPageLayout::Millimeter);
}

} // namespace

TPrintResult printPages(const TPrintout& printout, QPagedPaintDevice& device, QWidget* parent)
{
    keepPrintableMargins(device);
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
    writer.setPageMargins({}, QPageLayout::Millimeter); // raised to a printer's by printPages()
}

TPrintResult savePdf(const TPrintout& printout, const QString& path, QWidget* parent)
{
    QSaveFile file(path); // the earlier file is replaced only by a whole new one
    TPrintResult result = TPrintResult::Failed;
    int error = 0;
    if (file.open(QIODevice::WriteOnly)) {
        QPdfWriter writer(&file);
        setUpPdf(writer, printout);
        result = printPages(printout, writer, parent);
        error = lastWriteError();
    } else {
        error = lastWriteError();
    }
    if (result == TPrintResult::Done) {
        error = commitWhole(file);
        if (error != 0)
            result = TPrintResult::Failed;
    }
    if (result == TPrintResult::Failed)
        QMessageBox::warning(
            parent, printout.title,
            u"Не вдалося записати %1: %2."_s.arg(QDir::toNativeSeparators(path), writeFailure(error)));
    return result;
}
