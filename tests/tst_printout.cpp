// SPDX-License-Identifier: GPL-3.0-or-later
// The journal on paper: the pages laid out at a printer's resolution and read back from what was
// painted (a recording paint device), and the PDF and print jobs with their dialogs and boxes.
#include "classsummary.h"
#include "enginesupport.h"
#include "handin.h"
#include "journalwindow.h"
#include "missingpupils.h"
#include "printing.h"
#include "printpages.h"
#include "reporttable.h"
#include "slowshare.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextItem>

#include <cmath>
#include <numeric>
#ifndef Q_OS_WIN
#include <csignal>
#include <sys/resource.h>
#endif

using namespace Qt::StringLiterals;

namespace {

constexpr int Ceiling = 30'000;

// A text as painted: where it stands on which page, in device pixels.
struct TPainted {
    int page = 0;
    QString text;
    QRectF rect;
};

// Takes down every text painted on it; everything else is painted nowhere.
class TRecorder : public QPaintEngine
{
public:
    QList<TPainted> texts;
    int page = 0;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    Type type() const override { return User; }
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        const QPointF p = painter()->transform().map(at);
        texts.append({page, item.text(),
                      QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent())});
    }
};

// A page of A4 within 10 mm margins, as a printer of the given resolution has it.
class TPaper : public QPaintDevice
{
public:
    explicit TPaper(int dpi) : dpi(dpi) {}
    QPaintEngine* paintEngine() const override { return &recorder; }
    mutable TRecorder recorder;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return qRound((210 - 20) / 25.4 * dpi);
        case PdmHeight:
            return qRound((297 - 20) / 25.4 * dpi);
        case PdmWidthMM:
            return 190;
        case PdmHeightMM:
            return 277;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi;
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    int dpi;
};

// Paints every page of the printout onto the paper and returns the texts painted.
QList<TPainted> painted(const TPrintPages& pages, TPaper& paper)
{
    for (int page = 0; page < pages.pageCount(); ++page) {
        paper.recorder.page = page;
        QPainter painter(&paper);
        pages.paintPage(painter, page);
    }
    return paper.recorder.texts;
}

qreal mm(qreal pixels, int dpi)
{
    return pixels / dpi * 25.4;
}

// Rows as the journal's table has them: a pupil, the counts, the grade, the date, the time, the file.
std::unique_ptr<QStandardItemModel> rowsOf(int count, const QString& longFile = {})
{
    // The columns of a report table without subfolders: no class column.
    auto model = std::make_unique<QStandardItemModel>(count, TReportTable::File + 1);
    model->setHorizontalHeaderLabels(
        {u"Учень"_s, u"Вірних"_s, u"Невірних"_s, u"Оцінка"_s, u"Дата"_s, u"Час"_s, u"Файл"_s});
    for (int row = 0; row < count; ++row) {
        const int correct = row % 13;
        // A name that fits its column on one line: a longer one wraps (columnsTakeTheWidthTheirTextsNeed).
        const QString pupil = u"Квітка Григорій %1"_s.arg(row + 1);
        const QStringList cells{pupil,
                                QString::number(correct),
                                QString::number(12 - correct),
                                QString::number(correct),
                                u"15.12.26"_s,
                                u"09:05:03"_s,
                                longFile.isEmpty() ? pupil + u".rtf"_s : longFile};
        for (int column = 0; column < cells.size(); ++column)
            model->setData(model->index(row, column), cells[column]);
        model->setData(model->index(row, TReportTable::Pupil), true, TReportTable::CountedRole);
        model->setData(model->index(row, TReportTable::Pupil), correct, TReportTable::GradeRole);
    }
    return model;
}

TPrintout printoutOf(const QAbstractItemModel& rows)
{
    return printout(u"/home/вчителька/7-А"_s, rows, TClassSummary::of(rows));
}

// Answers the modal dialogs and boxes that come up while `run` runs: the file dialog is given `typed`
// (accepted, or cancelled once it was given a name), a question about replacing a file is answered
// `replace`, and any other box's text is kept.
struct TAnswers {
    QString folder; // where the file dialog is taken before the name is typed
    QString typed;
    bool replace = true;
    QStringList questions;
    QStringList told;

    void during(const std::function<void()>& run)
    {
        bool named = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                if (named) {
                    dialog->reject(); // asked again after "keep it": the teacher gives up
                    return;
                }
                dialog->setDirectory(folder);
                if (auto* field = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s))
                    field->setText(typed); // typed, as the dialog's own selectFile() would not be
                named = true;
                // Queued: a box the dialog asks from its accept() must find this timer free to answer it.
                QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                if (box->button(QMessageBox::Yes)) {
                    questions << box->text();
                    box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
                } else {
                    told << box->text();
                    box->accept();
                }
            }
        });
        answer.start(10);
        run();
    }
};

#ifndef Q_OS_WIN
// Runs `run` with writes beyond `limit` bytes failing (a stand-in for a full disk).
void withFileSizeLimit(rlim_t limit, const std::function<void()>& run)
{
    rlimit before{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = before;
    lowered.rlim_cur = std::min(limit, before.rlim_max);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &lowered), 0);
    run();
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldHandler);
}
#endif

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

// The rows of a class: each pupil with a grade, the day, the time and the file.
using Pupils = QList<std::pair<QString, QString>>; // each pupil with a file

std::unique_ptr<QStandardItemModel> aClass(const Pupils& pupilsAndFiles)
{
    auto model = std::make_unique<QStandardItemModel>(int(pupilsAndFiles.size()), TReportTable::File + 1);
    model->setHorizontalHeaderLabels(
        {u"Учень"_s, u"Вірних"_s, u"Невірних"_s, u"Оцінка"_s, u"Дата"_s, u"Час"_s, u"Файл"_s});
    for (int row = 0; row < pupilsAndFiles.size(); ++row) {
        const int correct = 12 - row % 13;
        const QStringList cells{
            pupilsAndFiles[row].first, QString::number(correct), QString::number(12 - correct),
            gradeText(correct),        u"15.12.2026"_s,          u"09:05:03"_s,
            pupilsAndFiles[row].second};
        for (int column = 0; column < cells.size(); ++column)
            model->setData(model->index(row, column), cells[column]);
    }
    return model;
}

// A PDF's words on its first page and where they stand, in points from the page's top left
// (pdftotext -bbox); empty where pdftotext is missing.
struct TWord {
    QString text;
    QRectF rect;
};
QList<TWord> wordsOf(const QString& pdf)
{
    QProcess pdftotext;
    pdftotext.start(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, pdf, u"-"_s});
    if (!pdftotext.waitForFinished(Ceiling) || pdftotext.exitCode() != 0)
        return {};
    static const QRegularExpression word(
        uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    QList<TWord> words;
    for (const auto& m : word.globalMatch(QString::fromUtf8(pdftotext.readAllStandardOutput())))
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    return words;
}
} // namespace

class TestPrintout : public QObject
{
    Q_OBJECT

private slots:
    // The pages at a printer's resolution: every row whole on one page inside the paint rectangle, the
    // header row on top of each page, each page numbered, and as many pages at 300 as at 1200 dpi.
    void pagesHoldWholeRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("a small class") << 5;
        QTest::newRow("a few pages") << 130;
        QTest::newRow("a year of reports") << 1000;
    }
    void pagesHoldWholeRows()
    {
        QFETCH(int, rows);
        const auto model = rowsOf(rows);
        const TPrintout out = printoutOf(*model);
        QList<int> pageCounts;
        for (const int dpi : {300, 1200}) {
            TPaper paper(dpi);
            const TPrintPages pages(out, paper);
            const QList<TPainted> texts = painted(pages, paper);
            pageCounts << pages.pageCount();
            const QRectF area(0, 0, paper.width(), paper.height());
            for (int page = 0; page < pages.pageCount(); ++page) {
                const QRectF header = pages.headerRect(page);
                QVERIFY(area.contains(header));
                const auto on = [&](const QString& text) {
                    return std::count_if(texts.begin(), texts.end(),
                                         [&](const TPainted& t) { return t.page == page && t.text == text; });
                };
                QCOMPARE(on(u"Учень"_s), 1);
                QCOMPARE(on(u"Файл"_s), 1);
                QCOMPARE(on(u"Сторінка %1 з %2"_s.arg(page + 1).arg(pages.pageCount())), 1);
            }
            // Each pupil's name painted once, inside its row, on the page its row is on.
            QMultiHash<QString, TPainted> byText;
            for (const TPainted& t : texts)
                byText.insert(t.text, t);
            for (int row = 0; row < rows; ++row) {
                const QString pupil = out.rows[row].cells[TReportTable::Pupil];
                const QList<TPainted> found = byText.values(pupil);
                QCOMPARE(found.size(), 1);
                const QRectF rect = pages.rowRect(row);
                QVERIFY2(area.contains(rect), qPrintable(pupil));
                QCOMPARE(found[0].page, pages.pageOf(row));
                QVERIFY2(rect.contains(found[0].rect), qPrintable(pupil));
                QVERIFY(!rect.intersects(pages.headerRect(found[0].page)));
            }
            // Paper used well, text kept readable: 35 to 60 rows on a page of A4 that holds only rows.
            if (pages.pageCount() > 2) {
                const int perPage =
                    pages.pageOf(rows - 1) == 1
                        ? rows
                        : int(std::count_if(texts.begin(), texts.end(), [&](const TPainted& t) {
                              return t.page == 1 && t.text.startsWith(u"Квітка"_s) &&
                                     t.rect.left() < pages.columnWidths().constFirst(); // not the file
                          }));
                QVERIFY2(perPage >= 35 && perPage <= 60, qPrintable(QString::number(perPage)));
            }
        }
        QCOMPARE(pageCounts[0], pageCounts[1]);
    }

    // The chart at a size that reads on paper at any resolution: at least 8 cm wide, each grade's number
    // apart from its neighbours and at least 2 mm high.
    void chartReadsOnPaper_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("300 dpi") << 300;
        QTest::newRow("1200 dpi") << 1200;
    }
    void chartReadsOnPaper()
    {
        QFETCH(int, dpi);
        const auto model = rowsOf(40);
        const TPrintout out = printoutOf(*model);
        TPaper paper(dpi);
        const TPrintPages pages(out, paper);
        QVERIFY(mm(pages.chartRect().width(), dpi) >= 80);
        QVERIFY(mm(pages.chartRect().height(), dpi) >= 40);
        QList<QRectF> labels; // the grades 0 … 12 under the bars
        for (const TPainted& t : painted(pages, paper))
            if (t.page == 0 && pages.chartRect().contains(t.rect.center()) &&
                t.rect.top() > pages.chartRect().center().y() && t.text == QString::number(labels.size()))
                labels << t.rect;
        QCOMPARE(labels.size(), 13);
        for (int grade = 0; grade < labels.size(); ++grade) {
            QVERIFY2(mm(labels[grade].height(), dpi) >= 2, qPrintable(QString::number(grade)));
            if (grade > 0)
                QVERIFY2(labels[grade].left() > labels[grade - 1].right(),
                         qPrintable(QString::number(grade)));
        }
    }

    // Too wide for the page: the file column gives up its width, its names elided; the pupils' names are
    // painted whole on one line.
    void fileColumnYieldsFirst()
    {
        const QString longFile =
            u"Квітка-Основ’яненко Григорій — контрольна робота з української літератури, друга спроба, "
            "виправлена після уроку.rtf"_s;
        const auto model = rowsOf(3, longFile);
        const TPrintout out = printoutOf(*model);
        for (const int dpi : {300, 1200}) {
            TPaper paper(dpi);
            const TPrintPages pages(out, paper);
            qreal total = 0;
            for (const qreal width : pages.columnWidths())
                total += width;
            QVERIFY(total <= paper.width());
            const qreal fileLeft = total - pages.columnWidths().constLast();
            const QList<TPainted> texts = painted(pages, paper);
            for (int row = 0; row < 3; ++row) {
                const QString pupil = out.rows[row].cells[TReportTable::Pupil];
                const auto name = std::find_if(texts.begin(), texts.end(),
                                               [&](const TPainted& t) { return t.text == pupil; });
                QVERIFY2(name != texts.end(), qPrintable(pupil));
                // The file's cell, from its text items (a run of Latin letters is an item of its own).
                QList<TPainted> cell;
                for (const TPainted& t : texts)
                    if (pages.rowRect(row).contains(t.rect) && t.rect.left() >= fileLeft)
                        cell << t;
                std::sort(cell.begin(), cell.end(),
                          [](const TPainted& a, const TPainted& b) { return a.rect.left() < b.rect.left(); });
                QString file;
                for (const TPainted& t : cell)
                    file += t.text;
                QVERIFY2(file.contains(u'…') && file.endsWith(u".rtf"_s), qPrintable(file));
                QVERIFY(cell.constLast().rect.right() <= paper.width());
            }
        }
    }

    // Each column takes the width its texts need. Too wide for the page, the file gives up its width
    // first, each name keeping its end, so that names that differ at their end stay apart; the pupil's
    // name wraps next; the counts, grades, dates and times are never cut.
    void columnsTakeTheWidthTheirTextsNeed_data()
    {
        QTest::addColumn<Pupils>("rows");
        const Pupils ordinary{
            {u"Бондаренко Анна"_s, u"Бондаренко Анна.rtf"_s},
            {u"Коваленко Іван"_s, u"Коваленко Іван.rtf"_s},
            {u"Шевченко Тарас"_s, u"Шевченко Тарас.rtf"_s},
            {u"Шевченко Тарас"_s, u"Шевченко Тарас (2).rtf"_s},
            {u"Шевченко Тарас"_s, u"Шевченко Тарас (3).rtf"_s},
        };
        QTest::newRow("an ordinary class, three files of one pupil") << ordinary;
        QTest::newRow("one long name")
            << ordinary + Pupils{{u"Шаповаленко Шарлотта-Вікторія-Олександра"_s,
                                  u"Шаповаленко Шарлотта-Вікторія-Олександра.rtf"_s}};
    }
    void columnsTakeTheWidthTheirTextsNeed()
    {
        QFETCH(Pupils, rows);
        const auto model = aClass(rows);
        const TPrintout out = printoutOf(*model);
        for (const int dpi : {300, 1200}) {
            TPaper paper(dpi);
            const TPrintPages pages(out, paper);
            const QList<TPainted> texts = painted(pages, paper);
            const QList<qreal>& widths = pages.columnWidths();
            QVERIFY(std::accumulate(widths.begin(), widths.end(), qreal(0)) <= paper.width());
            QStringList files;
            for (int row = 0; row < rows.size(); ++row) {
                const QRectF rowRect = pages.rowRect(row);
                qreal left = 0;
                for (int column = 0; column < widths.size(); ++column) {
                    const QRectF cellRect(left, rowRect.top(), widths[column], rowRect.height());
                    left += widths[column];
                    // The cell's text items in reading order: a wrapped name is one line under the other.
                    QList<TPainted> cell;
                    for (const TPainted& t : texts)
                        if (t.page == pages.pageOf(row) && cellRect.contains(t.rect.center()))
                            cell << t;
                    std::sort(cell.begin(), cell.end(), [](const TPainted& a, const TPainted& b) {
                        return std::pair(qRound(a.rect.top()), a.rect.left()) <
                               std::pair(qRound(b.rect.top()), b.rect.left());
                    });
                    QString shown;
                    for (const TPainted& t : cell) {
                        QVERIFY2(t.rect.right() <= cellRect.right() + 1, qPrintable(t.text));
                        shown += t.text;
                    }
                    shown.remove(u' ');
                    const QString whole = out.rows[row].cells[column];
                    if (column == TReportTable::File) {
                        QVERIFY2(shown == QString(whole).remove(u' ') ||
                                     (shown.startsWith(u'…') &&
                                      QString(whole).remove(u' ').endsWith(shown.mid(1))),
                                 qPrintable(shown));
                        files << shown;
                    } else {
                        QCOMPARE(shown, QString(whole).remove(u' '));
                    }
                }
            }
            files.removeDuplicates();
            QCOMPARE(files.size(), rows.size()); // every file told apart
        }
    }

    // "Друкувати в файл (PDF)" from the print dialog (a printer's own margins of 10 points) and "Зберегти
    // в PDF" lay the page out alike, within the margins a printer can print: at least 10 mm.
    void printAndPdfKeepAPrintersMargins()
    {
        const auto model = rowsOf(5);
        const TPrintout out = printoutOf(*model);
        QTemporaryDir dir;
        const QString printed = dir.filePath(u"друк.pdf"_s);
        const QString saved = dir.filePath(u"збережено.pdf"_s);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        printer.setPageSize(QPageSize(QPageSize::A4));
        QWidget window;
        QCOMPARE(int(print(out, printer, &window)), int(TPrintResult::Done));
        QCOMPARE(int(savePdf(out, saved, &window)), int(TPrintResult::Done));
        const QList<TWord> onPrint = wordsOf(printed);
        const QList<TWord> onPdf = wordsOf(saved);
        if (onPrint.isEmpty())
            QSKIP("pdftotext is missing (scripts/setup installs poppler-utils)");
        QCOMPARE(onPdf.size(), onPrint.size());
        constexpr qreal Mm = 72 / 25.4;
        QRectF used;
        for (qsizetype i = 0; i < onPrint.size(); ++i) {
            QCOMPARE(onPdf[i].text, onPrint[i].text);
            QVERIFY2(std::abs(onPdf[i].rect.left() - onPrint[i].rect.left()) < 0.5 &&
                         std::abs(onPdf[i].rect.top() - onPrint[i].rect.top()) < 0.5,
                     qPrintable(onPrint[i].text));
            used |= onPrint[i].rect;
        }
        // A glyph may stand out of its pen's place by its own bearing, a fraction of a point.
        const QRectF printable =
            QRectF(10 * Mm, 10 * Mm, (210 - 20) * Mm, (297 - 20) * Mm).adjusted(-1, -1, 1, 1);
        QVERIFY2(printable.contains(used),
                 qPrintable(
                     u"%1 %2 %3 %4"_s.arg(used.left()).arg(used.top()).arg(used.right()).arg(used.bottom())));
    }

    // A share whose server lost the bytes tells so only when the file is synced: the PDF does not take
    // the earlier one's place, and the teacher is told why.
    void pdfOnAShareThatLostTheBytes()
    {
        QTemporaryDir dir;
        const QDir top(dir.path());
        QVERIFY(top.mkdir(u"server"_s) && top.mkdir(u"share"_s));
        const QByteArray earlier = "an earlier PDF";
        writeFile(top.filePath(u"server/клас.pdf"_s), earlier);
        TSlowShare share(top.filePath(u"server"_s), top.filePath(u"share"_s), {u"--fail-sync"_s});
        if (!share.mounted())
            QSKIP(qPrintable(share.whyNot));
        const auto model = rowsOf(5);
        const QString path = top.filePath(u"share/клас.pdf"_s);
        QWidget window;
        TAnswers answers;
        TPrintResult got{};
        answers.during([&] { got = savePdf(printoutOf(*model), path, &window); });
        QCOMPARE(int(got), int(TPrintResult::Failed));
        QCOMPARE(readFile(top.filePath(u"server/клас.pdf"_s)), earlier);
        QCOMPARE(answers.told,
                 QStringList{u"Не вдалося записати %1: помилка читання чи запису на диску."_s.arg(path)});
        // The new file's bytes are gone from the server too: FUSE releases a closed file after close()
        // returns, and until then keeps a file removed while open under a hidden name.
        QTRY_COMPARE_WITH_TIMEOUT(QDir(top.filePath(u"server"_s)).entryList(QDir::Files | QDir::Hidden),
                                  QStringList{u"клас.pdf"_s}, 30'000);
    }

    // The PDF written whole or not at all: a full disk (a file-size limit) or Cancel leave the earlier
    // file as it was and nothing beside it; a failure is told, a cancel is not. The window's events go on
    // between pages.
    void pdfIsWholeOrNothing_data()
    {
#ifdef Q_OS_WIN
        // One row: a disk that fills is made with a file size limit, Linux's own
        QTest::addColumn<bool>("windows");
        QTest::newRow("windows") << true;
#else
        QTest::addColumn<rlim_t>("limit");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("result");
        QTest::newRow("room enough") << RLIM_INFINITY << false << int(TPrintResult::Done);
        QTest::newRow("no byte fits") << rlim_t(0) << false << int(TPrintResult::Failed);
        QTest::newRow("the first pages fit") << rlim_t(20'000) << false << int(TPrintResult::Failed);
        QTest::newRow("cancelled") << RLIM_INFINITY << true << int(TPrintResult::Cancelled);
#endif
    }
    void pdfIsWholeOrNothing()
    {
#ifdef Q_OS_WIN
        QSKIP("a disk that fills is made with a file size limit (setrlimit): Linux's own");
#else
        QFETCH(rlim_t, limit);
        QFETCH(bool, cancel);
        QFETCH(int, result);
        const auto model = rowsOf(600);
        const TPrintout out = printoutOf(*model);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(u"клас.pdf"_s);
        const QByteArray earlier = "an earlier PDF";
        writeFile(path, earlier);

        QWidget window;
        window.show();
        int ticks = 0;
        int pageWhenCancelled = -1;
        QTimer tick;
        connect(&tick, &QTimer::timeout, [&] {
            ++ticks;
            auto* progress = window.findChild<QProgressDialog*>();
            if (cancel && progress && progress->value() >= 2 && pageWhenCancelled < 0) {
                pageWhenCancelled = progress->value();
                progress->cancel();
            }
        });
        tick.start(0);
        TAnswers answers;
        TPrintResult got{};
        withFileSizeLimit(limit, [&] { answers.during([&] { got = savePdf(out, path, &window); }); });

        QCOMPARE(int(got), result);
        QVERIFY(ticks > 0);
        if (got == TPrintResult::Done) {
            QVERIFY(readFile(path).startsWith("%PDF-"));
            QVERIFY(readFile(path).trimmed().endsWith("%%EOF"));
        } else {
            QCOMPARE(readFile(path), earlier);
        }
        QCOMPARE(answers.told,
                 got == TPrintResult::Failed
                     ? QStringList{u"Не вдалося записати %1: файл завеликий для цього диска."_s.arg(path)}
                     : QStringList{});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"клас.pdf"_s});
#endif
    }

    // A print that fails (here a printer whose output cannot be opened) is told in a box.
    void failedPrintIsTold()
    {
        const auto model = rowsOf(5);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(u"/no such folder/журнал.pdf"_s);
        QWidget window;
        TAnswers answers;
        TPrintResult got{};
        answers.during([&] { got = print(printoutOf(*model), printer, &window); });
        QCOMPARE(int(got), int(TPrintResult::Failed));
        QCOMPARE(answers.told, QStringList{u"Не вдалося надрукувати журнал."_s});
    }

    // "Зберегти в PDF" through its dialog: a name typed without ".pdf" gets it before the dialog looks
    // for a file to replace, so the teacher is asked; kept, the earlier file stays.
    void pdfDialogAddsTheExtensionAndAsks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("asked");
        QTest::newRow("without the extension, replaced")
            << u"клас"_s << u"клас.pdf"_s << true << u"клас.pdf"_s << true;
        QTest::newRow("without the extension, kept")
            << u"клас"_s << u"клас.pdf"_s << false << QString() << true;
        QTest::newRow("with the extension")
            << u"клас.pdf"_s << u"клас.pdf"_s << true << u"клас.pdf"_s << true;
        QTest::newRow("a new name") << u"новий"_s << u"клас.pdf"_s << true << u"новий.pdf"_s << false;
        QTest::newRow("a dot in the name, replaced")
            << u"7.Б"_s << u"7.Б.pdf"_s << true << u"7.Б.pdf"_s << true;
        QTest::newRow("a dot in the name, kept") << u"7.Б"_s << u"7.Б.pdf"_s << false << QString() << true;
    }
    void pdfDialogAddsTheExtensionAndAsks()
    {
        QFETCH(QString, typed);
        QFETCH(QString, existing);
        QFETCH(bool, replace);
        QFETCH(QString, written);
        QFETCH(bool, asked);
        QTemporaryDir dir;
        const QDir out(dir.path());
        const QByteArray earlier = "an earlier PDF";
        writeFile(out.filePath(existing), earlier);

        TJournalWindow journal;
        TAnswers answers;
        answers.folder = out.path();
        answers.typed = typed;
        answers.replace = replace;
        answers.during([&] { journal.saveAsPdf(); });

        QCOMPARE(answers.questions.size(), asked ? 1 : 0);
        if (asked)
            QVERIFY2(answers.questions[0].contains(existing), qPrintable(answers.questions[0]));
        QCOMPARE(answers.told, QStringList());
        QStringList files{existing};
        if (!written.isEmpty() && written != existing)
            files << written;
        files.sort();
        QCOMPARE(out.entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
        QCOMPARE(readFile(out.filePath(existing)) == earlier, written != existing);
        if (!written.isEmpty())
            QVERIFY(readFile(out.filePath(written)).startsWith("%PDF-"));
    }
    // The results to hand in: the class, the test, the range of dates, one row per pupil with the grade
    // of the report that counts, in the order shown; the class of each where they are of several.
    void handInHoldsTheGradeThatCounts()
    {
        QStandardItemModel rows(0, TReportTable::ColumnCount);
        const auto add = [&](const QString& pupil, int grade, bool counted, int day,
                             const QString& className) {
            const int row = rows.rowCount();
            rows.insertRow(row);
            rows.setData(rows.index(row, TReportTable::Pupil), pupil);
            rows.setData(rows.index(row, TReportTable::Pupil), counted, TReportTable::CountedRole);
            rows.setData(rows.index(row, TReportTable::Pupil), grade, TReportTable::GradeRole);
            rows.setData(rows.index(row, TReportTable::Date),
                         QDateTime(QDate(2026, 12, day), QTime(9, 5)).toMSecsSinceEpoch(),
                         TReportTable::SortRole);
            rows.setData(rows.index(row, TReportTable::Class), className);
        };
        rows.setHeaderData(TReportTable::Class, Qt::Horizontal, u"Клас"_s);
        add(u"Шевченко Тарас"_s, 7, false, 14, u"7-Б"_s);
        add(u"Шевченко Тарас"_s, 9, true, 15, u"7-Б"_s);
        add(u"Косач Леся"_s, 12, true, 15, u"7-Б"_s);
        add(u"Франко Іван"_s, 4, true, 13, u"7-Б"_s);
        QCOMPARE(classOf(rows, u"/home/вчителька/сьомі"_s), u"7-Б"_s); // all of one subfolder

        const TPrintout out =
            handIn(rows, TClassSummary::of(rows), u"7-Б"_s, u"Конрад, або Дитина з бляшанки"_s);
        QCOMPARE(out.lines, (QStringList{u"Клас: 7-Б"_s, u"Тест: Конрад, або Дитина з бляшанки"_s,
                                         u"Дата: 13.12.2026 – 15.12.2026"_s,
                                         u"Звітів: 4, учнів: 3, середня оцінка: 8,3"_s}));
        QCOMPARE(out.header, (QStringList{u"№"_s, u"Учень"_s, u"Оцінка"_s}));
        const auto cellsOf = [](const TPrintout& p) {
            QList<QStringList> cells;
            for (const TPrintout::Row& row : p.rows)
                cells << row.cells;
            return cells;
        };
        QCOMPARE(cellsOf(out), (QList<QStringList>{{u"1"_s, u"Шевченко Тарас"_s, u"9 балів"_s},
                                                   {u"2"_s, u"Косач Леся"_s, u"12 балів"_s},
                                                   {u"3"_s, u"Франко Іван"_s, u"4 бали"_s}}));
        QVERIFY(!out.withChart);
        QCOMPARE(out.closing.size(), 1);
        QVERIFY(out.closing[0].contains(u"Підпис"_s));

        // A pupil of the class list with no report is on the paper too, after those who handed in,
        // and stands for no date.
        rows.insertRow(0);
        rows.setData(rows.index(0, TReportTable::Pupil), u"Українка Леся"_s);
        rows.setData(rows.index(0, TReportTable::Pupil), true, TMissingPupils::MissingRole);
        rows.setData(rows.index(0, TReportTable::Date), qint64(0), TReportTable::SortRole);
        rows.setData(rows.index(0, TReportTable::Class), u"7-Б"_s);
        const TPrintout withMissing = handIn(rows, TClassSummary::of(rows), u"7-Б"_s, u"Конрад"_s);
        QCOMPARE(withMissing.lines[2], u"Дата: 13.12.2026 – 15.12.2026"_s);
        QCOMPARE(cellsOf(withMissing), (QList<QStringList>{{u"1"_s, u"Шевченко Тарас"_s, u"9 балів"_s},
                                                           {u"2"_s, u"Косач Леся"_s, u"12 балів"_s},
                                                           {u"3"_s, u"Франко Іван"_s, u"4 бали"_s},
                                                           {u"4"_s, u"Українка Леся"_s, u"не здано"_s}}));
        rows.removeRow(0);

        // Narrowed to some days, the paper says the days shown, as the teacher chose them, even where no
        // report is of the first or the last, or none at all.
        const QLocale ukraine(QLocale::Ukrainian, QLocale::Ukraine);
        using Period = TDateRange::Period;
        const QDate today(2026, 12, 15);
        QCOMPARE(handIn(rows, TClassSummary::of(rows), u"7-Б"_s, u"Т"_s,
                        TDateRange::of(Period::Today, today, ukraine))
                     .lines[2],
                 u"Дата: 15.12.2026"_s);
        QCOMPARE(handIn(rows, TClassSummary::of(rows), u"7-Б"_s, u"Т"_s,
                        TDateRange::of(Period::ThisWeek, today, ukraine))
                     .lines[2],
                 u"Дата: 14.12.2026 – 20.12.2026"_s);
        QStandardItemModel nobody(0, TReportTable::ColumnCount);
        QCOMPARE(handIn(nobody, TClassSummary::of(nobody), u"7-Б"_s, u"Т"_s,
                        TDateRange::of(Period::Today, today, ukraine))
                     .lines[2],
                 u"Дата: 15.12.2026"_s);
        QCOMPARE(handIn(nobody, TClassSummary::of(nobody), u"7-Б"_s, u"Т"_s).lines[2], u"Дата: —"_s);

        add(u"Шевченко Тарас"_s, 10, true, 15, u"7-А"_s); // a namesake in the other class
        QCOMPARE(classOf(rows, u"/home/вчителька/сьомі"_s), u"сьомі"_s);
        const TPrintout two = handIn(rows, TClassSummary::of(rows), u"сьомі"_s, u"Конрад"_s);
        QCOMPARE(two.header, (QStringList{u"№"_s, u"Клас"_s, u"Учень"_s, u"Оцінка"_s}));
        QCOMPARE(cellsOf(two), (QList<QStringList>{{u"1"_s, u"7-Б"_s, u"Шевченко Тарас"_s, u"9 балів"_s},
                                                   {u"2"_s, u"7-Б"_s, u"Косач Леся"_s, u"12 балів"_s},
                                                   {u"3"_s, u"7-Б"_s, u"Франко Іван"_s, u"4 бали"_s},
                                                   {u"4"_s, u"7-А"_s, u"Шевченко Тарас"_s, u"10 балів"_s}}));
    }

    // The signature line is on the last page, under the last row, inside the page, whatever the number
    // of pupils: on a page of its own where the rows fill the last page.
    void signatureEndsTheLastPage()
    {
        int ownPage = 0;
        for (int pupils = 1; pupils <= 120; ++pupils) {
            QStandardItemModel rows(pupils, TReportTable::ColumnCount);
            for (int row = 0; row < pupils; ++row) {
                rows.setData(rows.index(row, TReportTable::Pupil), u"Учень %1"_s.arg(row + 1));
                rows.setData(rows.index(row, TReportTable::Pupil), true, TReportTable::CountedRole);
                rows.setData(rows.index(row, TReportTable::Pupil), row % 13, TReportTable::GradeRole);
            }
            const TPrintout out = handIn(rows, TClassSummary::of(rows), u"7-А"_s, u"Тест"_s);
            TPaper paper(300);
            const TPrintPages pages(out, paper);
            const QRectF area(0, 0, paper.width(), paper.height());
            const QRectF closing = pages.closingRect();
            const QString context = QString::number(pupils);
            QVERIFY2(area.contains(closing), qPrintable(context));
            const int lastRowPage = pages.pageOf(pupils - 1);
            if (lastRowPage == pages.pageCount() - 1) {
                QVERIFY2(closing.top() >= pages.rowRect(pupils - 1).bottom(), qPrintable(context));
            } else {
                QCOMPARE(lastRowPage, pages.pageCount() - 2);
                ++ownPage;
            }
            if (pupils % 40 == 0 || lastRowPage != pages.pageCount() - 1) {
                const QList<TPainted> texts = painted(pages, paper);
                const auto signature = std::find_if(texts.begin(), texts.end(), [&](const TPainted& t) {
                    return t.text.contains(u"Підпис"_s);
                });
                QVERIFY2(signature != texts.end(), qPrintable(context));
                QCOMPARE(signature->page, pages.pageCount() - 1);
                QVERIFY2(closing.contains(signature->rect), qPrintable(context));
            }
        }
        QVERIFY(ownPage > 0); // some count of pupils fills the last page
    }

    // Файл → "Відомість результатів…": the class and the test asked, then Qt's print preview of the
    // pages.
    void handInIsPreviewed()
    {
        TJournalWindow journal;
        QAction* action = nullptr;
        for (QAction* a : journal.menuBar()->actions().constFirst()->menu()->actions())
            if (a->text().remove(u'&') == u"Відомість результатів…"_s)
                action = a;
        QVERIFY(action);
        int previewPages = -1;
        bool asked = false;
        QStringList told;
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* ask = qobject_cast<THandInDialog*>(modal)) {
                asked = true;
                ask->findChild<QLineEdit*>(u"className"_s)->setText(u"7-Б"_s);
                ask->accept();
            } else if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal)) {
                if (auto* widget = preview->findChild<QPrintPreviewWidget*>();
                    widget && widget->pageCount() > 0) {
                    previewPages = widget->pageCount();
                    preview->reject();
                }
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                told << box->text();
                box->reject();
            }
        });
        answer.start(10);
        action->trigger();
        QVERIFY(asked);
        QCOMPARE(told, QStringList());
        QCOMPARE(previewPages, 1); // an empty folder: the heading, the header row and the signature
    }
};

int main(int argc, char** argv)
{
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    TestPrintout tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_printout.moc"
