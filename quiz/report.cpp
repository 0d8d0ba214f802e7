// SPDX-License-Identifier: GPL-3.0-or-later
#include "report.h"

#include "codepage.h"
#include "questionbank.h"
#include "quizerror.h"
#include "rtftext.h"
#include "smallfile.h"
#include "texts.h"
#include "writtenmoment.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr const char* Windows1251 = "WINDOWS-1251";

} // namespace

namespace Report {

QByteArray toWindows1251(const QString& text)
{
    // A letter typed as a base and a combining mark (и and a breve for й) is the one letter the code page
    // holds. The Ukrainian keyboard's apostrophe, U+02BC, is written as the typographic one the program's
    // own texts use, and a combining acute, a stress mark, is left out.
    QString letters = text.normalized(QString::NormalizationForm_C);
    letters.replace(QChar(0x02BC), QChar(0x2019));
    letters.remove(QChar(0x0301));
    return CodePage::encode(letters, Windows1251);
}

namespace {

// The five lines around their fields. Composing and reading both go through these, so that each line
// is written down once.
struct LineText {
    QStringView before;
    QStringView after;

    QString with(const QString& field) const
    {
        QString line;
        line.reserve(before.size() + field.size() + after.size());
        return line.append(before).append(field).append(after);
    }
    // The field, or nothing when the line is not this one.
    std::optional<QStringView> field(QStringView line) const
    {
        if (!line.startsWith(before) || !line.endsWith(after) || line.size() < before.size() + after.size())
            return std::nullopt;
        return line.sliced(before.size(), line.size() - before.size() - after.size());
    }
};

constexpr LineText PupilLine{u"Тестування пройшов учень ", u"."};
constexpr LineText HeadingLine{u"Результати тесту:", {}};
constexpr LineText CorrectLine{u"Вірних відповідей - ", {}};
constexpr LineText WrongLine{u"Не вірних відповідей - ", {}};
constexpr LineText MomentLine{u"Тест пройдено: ", {}}; // date, gap, time
constexpr QStringView DateTimeGap = u" в ";

QStringList fiveLines(const QString& pupil, const QString& correct, const QString& wrong, const QString& date,
                      const QString& time)
{
    return {
        PupilLine.with(pupil),
        HeadingLine.with({}),
        CorrectLine.with(correct),
        WrongLine.with(wrong),
        MomentLine.with(date + DateTimeGap.toString() + time),
    };
}

} // namespace

QByteArray compose(const TReportFields& f)
{
    QByteArray bytes;
    for (const QString& line :
         fiveLines(Texts::pupil(Texts::singleLine(f.surname), Texts::singleLine(f.givenName)), f.correct,
                   f.wrong, f.date, f.time))
        bytes += toWindows1251(line) + "\r\n";
    return bytes;
}

QString text(const TReadReport& r)
{
    return fiveLines(r.pupil, QString::number(r.correct), QString::number(r.wrong), r.date, r.time)
               .join(u"\r\n"_s) +
           u"\r\n"_s;
}

QString fileName(const QString& chosenName)
{
    return chosenName + u".rtf"_s;
}

// ---- reading ------------------------------------------------------------------------------------

namespace {

// The program writes Windows-1251; an editor may have saved the report again as UTF-8, or UTF-16 with a
// byte-order mark. Text that is valid UTF-8 and not plain ASCII is taken for UTF-8: Windows-1251
// Cyrillic is almost never valid UTF-8.
QString decoded(QByteArrayView bytes)
{
    // A word processor keeps the lines as paragraphs of an RTF document; the last may have no break of
    // its own.
    if (auto rtf = rtfText(bytes)) {
        if (!rtf->endsWith(u'\n'))
            *rtf += u'\n';
        return *rtf;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    // Windows Notepad's "Unicode": UTF-16 behind its byte-order mark.
    for (const auto& [mark, encoding] :
         {std::pair{"\xFF\xFE", QStringDecoder::Utf16LE}, std::pair{"\xFE\xFF", QStringDecoder::Utf16BE}})
        if (bytes.startsWith(mark))
            return QStringDecoder(encoding)(bytes.sliced(2));
    if (std::any_of(bytes.begin(), bytes.end(),
                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) &&
        bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    return CodePage::decode(bytes, Windows1251).value_or(QString());
}

// A UTF-16 file or an RTF \u may hold half of a surrogate pair, which stands for no character.
QString wellFormed(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

struct Lines {
    QList<QStringView> complete; // each was ended by CR LF, LF or CR
    QStringView unended;         // what follows the last line break
};

// What Unicode counts as a line's end; the program writes CR LF, editors LF or CR.
bool endsALine(QChar c)
{
    return c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == QChar(0x85) ||
           c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

Lines splitLines(QStringView text)
{
    Lines lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!endsALine(text[i]))
            continue;
        lines.complete << text.sliced(start, i - start);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.unended = text.sliced(start);
    return lines;
}

// An editor may leave spaces at a line's end; the program never writes any there.
QStringView withoutTrailingSpace(QStringView line)
{
    while (!line.isEmpty() && (line.back() == u' ' || line.back() == u'\t'))
        line.chop(1);
    return line;
}

std::optional<int> count(QStringView text)
{
    if (text.isEmpty() || text.size() > 3 ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return text.toInt();
}

TReadResult notAReport(const QString& reason)
{
    return {std::nullopt, reason};
}

QString lineDiffers(int line)
{
    return u"рядок %1 не такий, як у звіті"_s.arg(line);
}

} // namespace

QString decodedText(QByteArrayView bytes)
{
    return wellFormed(decoded(bytes));
}

TReadResult parse(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return notAReport(u"порожній файл"_s);
    const QString text = wellFormed(decoded(bytes));
    const Lines lines = splitLines(text);
    const QStringView first = lines.complete.isEmpty() ? lines.unended : lines.complete.first();
    const bool startsAsAReport = first.startsWith(PupilLine.before) ||
                                 (lines.complete.isEmpty() && PupilLine.before.startsWith(first));
    if (!startsAsAReport)
        return notAReport(u"не звіт"_s);
    // All five lines are ended as written: a fifth line without its line break may have lost the end
    // of its time.
    if (lines.complete.size() < 5)
        return notAReport(u"обірваний звіт"_s);

    QStringView line[5];
    for (int i = 0; i < 5; ++i)
        line[i] = withoutTrailingSpace(lines.complete[i]);
    const auto pupil = PupilLine.field(line[0]);
    if (!pupil)
        return notAReport(lineDiffers(1));
    if (const auto heading = HeadingLine.field(line[1]); !heading || !heading->isEmpty())
        return notAReport(lineDiffers(2));
    const auto correctText = CorrectLine.field(line[2]);
    if (!correctText)
        return notAReport(lineDiffers(3));
    const auto wrongText = WrongLine.field(line[3]);
    if (!wrongText)
        return notAReport(lineDiffers(4));
    const auto moment = MomentLine.field(line[4]);
    const qsizetype gap = moment ? moment->indexOf(DateTimeGap) : -1;
    if (gap < 0)
        return notAReport(lineDiffers(5));
    const auto blank = [](QStringView rest) { return withoutTrailingSpace(rest).isEmpty(); };
    if (!std::all_of(lines.complete.begin() + 5, lines.complete.end(), blank) || !blank(lines.unended))
        return notAReport(u"після п’ятого рядка ще щось є"_s);

    const auto correct = count(*correctText);
    if (!correct)
        return notAReport(u"кількість правильних відповідей — не число"_s);
    const auto wrong = count(*wrongText);
    if (!wrong)
        return notAReport(u"кількість неправильних відповідей — не число"_s);
    if (*correct + *wrong != TQuestionBank::Size)
        return notAReport(u"правильних і неправильних відповідей разом не %1"_s.arg(TQuestionBank::Size));

    TReadReport report;
    report.pupil = pupil->toString();
    report.correct = *correct;
    report.wrong = *wrong;
    report.date = moment->first(gap).toString();
    report.time = moment->sliced(gap + DateTimeGap.size()).toString();
    report.readings = writtenMoments(report.date, report.time);
    report.moment = report.readings.value(0);
    return {std::move(report), QString()};
}

TReadResult read(const QString& path)
{
    return read(TFoundFile(path));
}

TReadResult read(const TFoundFile& found)
{
    TSmallFile file = found.read(MaxFileSize);
    if (!file.bytes)
        return notAReport(file.reason);
    TReadResult result = parse(*file.bytes);
    if (result.report)
        settle(*result.report, file.modified, QDateTime::currentDateTimeUtc());
    return result;
}

void settle(TReadReport& r, const QDateTime& fileTime, const QDateTime& now)
{
    // Clocks of the pupils' computers, the file server and the teacher's may differ by hours and time
    // zones: a day is what no such difference reaches.
    constexpr qint64 SlackMs = 24 * 3600 * 1000;
    // Compared as milliseconds since the epoch: each local time is converted once, not at every
    // comparison, which a large folder would pay for tens of thousands of times.
    const qint64 latest = now.toMSecsSinceEpoch() + SlackMs;
    const bool fileTimeTrusted = fileTime.isValid() && fileTime.toMSecsSinceEpoch() <= latest;
    const qint64 reference = (fileTimeTrusted ? fileTime : now).toMSecsSinceEpoch();
    const auto tooLate = [&](qint64 m) { return m > reference + SlackMs || m > latest; };
    const auto distance = [&](qint64 m) { return qAbs(reference - m) / 1000; };

    r.dateNote.clear();
    r.dateDoubtful = false;
    if (r.readings.isEmpty()) {
        r.moment = QDateTime();
        r.dateDoubtful = !fileTimeTrusted;
        r.dateNote = r.dateDoubtful ? u"Дату й час не вдалося прочитати, а час зміни файлу — у майбутньому"_s
                                    : u"Дату й час не вдалося прочитати: звіт стоїть за часом зміни файлу"_s;
        return;
    }
    QList<qint64> readings;
    readings.reserve(r.readings.size());
    for (const QDateTime& m : std::as_const(r.readings))
        readings << m.toMSecsSinceEpoch();
    QList<qsizetype> possible;
    for (qsizetype i = 0; i < readings.size(); ++i)
        if (!tooLate(readings[i]))
            possible << i;
    if (possible.isEmpty())
        for (qsizetype i = 0; i < readings.size(); ++i)
            possible << i;
    const qsizetype chosen =
        *std::min_element(possible.begin(), possible.end(), [&](qsizetype a, qsizetype b) {
            return distance(readings[a]) < distance(readings[b]);
        });
    r.moment = r.readings[chosen];
    if (tooLate(readings[chosen])) {
        r.dateDoubtful = true;
        r.dateNote = readings[chosen] > latest ? u"Дата звіту — у майбутньому"_s
                                               : u"Дата звіту пізніша, ніж файл було записано"_s;
        return;
    }
    const auto near = [&](qsizetype i) { return distance(readings[i]) <= SlackMs / 1000; };
    const auto nearOnes = std::count_if(possible.begin(), possible.end(), near);
    if (r.readings.size() > 1 && (!near(chosen) || nearOnes > 1))
        r.dateNote = u"Дату й час можна прочитати по-різному: узято найближче до часу зміни файлу"_s;
}

std::optional<QString> notAReportByName(QStringView fileName)
{
    const auto endsInRtf = [](QStringView name) { return name.endsWith(u".rtf", Qt::CaseInsensitive); };
    if (endsInRtf(fileName))
        return std::nullopt;
    // A save writes "<name>.XXXXXX" first, the X letters or digits, and renames it when done.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QStringView suffix = fileName.sliced(dot + 1);
    if (dot >= 0 && suffix.size() == 6 && endsInRtf(fileName.first(dot)) &&
        std::all_of(suffix.begin(), suffix.end(),
                    [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); }))
        return u"незавершене збереження"_s;
    return u"не звіт: не .rtf"_s;
}

} // namespace Report
