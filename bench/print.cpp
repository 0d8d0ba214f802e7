// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's printout of a table of ROWS reports: how long saving it as a PDF takes (as "Зберегти в
// PDF" does, at the PDF writer's 1200 dpi) and printing it to a high-resolution printer whose output is
// a PDF file, and the longest time the event loop waited meanwhile (what the window's repainting waits).
//
// Usage: bench_print ROWS [ROUNDS] [KEEP.pdf]   (3 rounds unless given; KEEP.pdf keeps the last PDF)
// Prints "rows=N pages=P pdf_ms=MEDIAN printer_ms=MEDIAN stall_ms=LONGEST".

#include "printing.h"
#include "printpages.h"
#include "reporttable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPdfWriter>
#include <QPrinter>
#include <QRandomGenerator>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

const char16_t* const Surnames[] = {u"Шевченко", u"Коваленко", u"Бондаренко", u"Дем’яненко",
                                    u"Ґалаґан",  u"Їжакевич",  u"Єременко",   u"Квітка-Основ’яненко"};
const char16_t* const GivenNames[] = {u"Тарас", u"Олена", u"Мар’яна", u"Ґордій", u"Євген", u"Катерина"};

std::unique_ptr<QStandardItemModel> rowsOf(int count)
{
    QRandomGenerator random(21);
    auto model = std::make_unique<QStandardItemModel>(count, TReportTable::ColumnCount);
    model->setHorizontalHeaderLabels(
        {u"Учень"_s, u"Вірних"_s, u"Невірних"_s, u"Оцінка"_s, u"Дата"_s, u"Час"_s, u"Файл"_s});
    for (int row = 0; row < count; ++row) {
        const int correct = random.bounded(13);
        const QString pupil = QString::fromUtf16(Surnames[random.bounded(int(std::size(Surnames)))]) + u' ' +
                              QString::fromUtf16(GivenNames[random.bounded(int(std::size(GivenNames)))]);
        const QStringList cells{pupil,
                                QString::number(correct),
                                QString::number(12 - correct),
                                QString::number(correct) + u" балів"_s,
                                u"15.12.26"_s,
                                u"09:%1:03"_s.arg(row % 60, 2, 10, QChar(u'0')),
                                pupil + u" %1.rtf"_s.arg(row)};
        for (int column = 0; column < cells.size(); ++column)
            model->setData(model->index(row, column), cells[column]);
        model->setData(model->index(row, TReportTable::Pupil), true, TReportTable::CountedRole);
        model->setData(model->index(row, TReportTable::Pupil), correct, TReportTable::GradeRole);
    }
    return model;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_print ROWS [ROUNDS] [KEEP.pdf]\n");
        return 2;
    }
    const int rows = std::atoi(argv[1]);
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const auto model = rowsOf(rows);
    QTemporaryDir dir;

    // The longest wait between two turns of the event loop, while a job runs.
    QElapsedTimer sinceTick;
    qint64 stall = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { stall = std::max(stall, sinceTick.restart()); });

    QList<double> pdfMs, printerMs;
    int pages = 0;
    for (int round = 0; round < rounds; ++round) {
        sinceTick.start();
        tick.start(0);
        QElapsedTimer timer;
        timer.start();
        const TPrintout out = printout(u"/home/вчителька/7-А"_s, *model, TClassSummary::of(*model));
        if (savePdf(out, dir.filePath(u"журнал.pdf"_s), nullptr) != TPrintResult::Done)
            return 1;
        pdfMs << timer.nsecsElapsed() / 1e6;

        timer.restart();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(u"printer.pdf"_s));
        const TPrintout again = printout(u"/home/вчителька/7-А"_s, *model, TClassSummary::of(*model));
        if (printPages(again, printer, nullptr) != TPrintResult::Done)
            return 1;
        printerMs << timer.nsecsElapsed() / 1e6;
        tick.stop();
        QPdfWriter writer(dir.filePath(u"count.pdf"_s));
        setUpPdf(writer, out);
        pages = TPrintPages(out, writer).pageCount();
    }
    if (argc > 3) {
        QFile::remove(QString::fromLocal8Bit(argv[3]));
        QFile::copy(dir.filePath(u"журнал.pdf"_s), QString::fromLocal8Bit(argv[3]));
    }
    std::printf("rows=%d pages=%d pdf_ms=%.1f printer_ms=%.1f stall_ms=%lld\n", rows, pages, median(pdfMs),
                median(printerMs), static_cast<long long>(stall));
    return 0;
}
