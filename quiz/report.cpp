// SPDX-License-Identifier: GPL-3.0-or-later
#include "report.h"

#include "questionbank.h"
#include "quizerror.h"
#include "smallfile.h"
#include "texts.h"
#include "writtenmoment.h"

#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Some file systems (network shares, ext4 with delayed allocation) tell of a full disk only when the
// bytes are flushed to it.
bool reachedTheDisk(int fd)
{
    if (::fsync(fd) == 0)
        return true;
    return errno != ENOSPC && errno != EDQUOT && errno != EIO;
}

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
    // UTF-32 input lets an unconvertible character be stepped over whole, whatever its UTF-8 length.
    QList<uint> codePoints = letters.toUcs4();
    const std::unique_ptr<void, decltype(&iconv_close)> cd(
        iconv_open("WINDOWS-1251", Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-32LE" : "UTF-32BE"), iconv_close);
    if (cd.get() == reinterpret_cast<iconv_t>(-1))
        throw TQuizError(u"Windows-1251 is not available"_s);

    QByteArray out;
    out.reserve(codePoints.size());
    char* in = reinterpret_cast<char*>(codePoints.data());
    size_t inLeft = static_cast<size_t>(codePoints.size()) * sizeof(uint);
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, outPtr - buffer);
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            out.append('?');
            in += sizeof(uint);
            inLeft -= sizeof(uint);
        }
    }
    return out;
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

} // namespace

QByteArray compose(const TReportFields& f)
{
    const QStringList lines{
        PupilLine.with(Texts::pupil(Texts::singleLine(f.surname), Texts::singleLine(f.givenName))),
        HeadingLine.with({}),
        CorrectLine.with(f.correct),
        WrongLine.with(f.wrong),
        MomentLine.with(f.date + DateTimeGap.toString() + f.time),
    };
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += toWindows1251(line) + "\r\n";
    return bytes;
}

QString fileName(const QString& chosenName)
{
    return chosenName + u".rtf"_s;
}

void write(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    // A shared class folder may let a pupil change a report but not create files beside it: there the
    // report is written over the old one in place.
    file.setDirectWriteFallback(true);
    // Unbuffered, so that a full disk shows in write() itself: Qt 6.4's commit() would move a file whose
    // buffered bytes failed to reach the disk over the earlier report all the same.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw TQuizError(u"Cannot create file "_s + fileName);
    if (file.write(bytes) != bytes.size() || !reachedTheDisk(file.handle()))
        throw TQuizError(u"Stream write error"_s); // the unfinished temporary file is removed
    if (!file.commit()) {
        // The name itself is first used when the finished file is moved into place.
        if (file.error() == QFileDevice::RenameError)
            throw TQuizError(u"Cannot create file "_s + fileName);
        throw TQuizError(u"Stream write error"_s);
    }
}

// ---- reading ------------------------------------------------------------------------------------

namespace {

// Windows-1251 from 0x80 to 0xBF; from 0xC0 on it is А … я in order. 0x98 is not in the code page.
constexpr char16_t Windows1251High[64]{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

QString fromWindows1251(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = QChar(b < 0x80   ? char16_t(b)
                       : b < 0xC0 ? Windows1251High[b - 0x80]
                                  : char16_t(0x0410 + b - 0xC0));
    }
    return text;
}

// The program writes Windows-1251; an editor may have saved the report again as UTF-8, or UTF-16 with a
// byte-order mark. Text that is valid UTF-8 and not plain ASCII is taken for UTF-8: Windows-1251
// Cyrillic is almost never valid UTF-8.
QString decoded(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    // Windows Notepad's "Unicode": UTF-16 behind its byte-order mark.
    for (const auto& [mark, encoding] :
         {std::pair{"\xFF\xFE", QStringDecoder::Utf16LE}, std::pair{"\xFE\xFF", QStringDecoder::Utf16BE}})
        if (bytes.startsWith(mark))
            return QStringDecoder(encoding)(bytes.sliced(2));
    if (std::any_of(bytes.begin(), bytes.end(),
                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8(bytes);
        if (!utf8.hasError())
            return text;
    }
    return fromWindows1251(bytes);
}

struct Lines {
    QList<QStringView> complete; // each was ended by CR LF, LF or CR
    QStringView unended;         // what follows the last line break
};

Lines splitLines(QStringView text)
{
    Lines lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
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

TReadResult parse(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return notAReport(u"порожній файл"_s);
    const QString text = decoded(bytes);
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
        return notAReport(u"кількість вірних відповідей — не число"_s);
    const auto wrong = count(*wrongText);
    if (!wrong)
        return notAReport(u"кількість невірних відповідей — не число"_s);
    if (*correct + *wrong != TQuestionBank::Size)
        return notAReport(u"вірних і невірних відповідей разом не %1"_s.arg(TQuestionBank::Size));

    TReadReport report;
    report.pupil = pupil->toString();
    report.correct = *correct;
    report.wrong = *wrong;
    report.date = moment->first(gap).toString();
    report.time = moment->sliced(gap + DateTimeGap.size()).toString();
    report.moment = writtenMoment(report.date, report.time);
    return {std::move(report), QString()};
}

TReadResult read(const QString& path)
{
    TSmallFile file = readSmallFile(path, MaxFileSize);
    if (!file.bytes)
        return notAReport(file.reason);
    return parse(*file.bytes);
}

} // namespace Report
