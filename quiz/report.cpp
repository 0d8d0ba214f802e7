// SPDX-License-Identifier: GPL-3.0-or-later
#include "report.h"

#include "quizerror.h"
#include "texts.h"

#include <QSaveFile>
#include <QStringList>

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

QByteArray compose(const TReportFields& f)
{
    const QStringList lines{
        u"Тестування пройшов учень "_s +
            Texts::pupil(Texts::singleLine(f.surname), Texts::singleLine(f.givenName)) + u"."_s,
        u"Результати тесту:"_s,
        u"Вірних відповідей - "_s + f.correct,
        u"Не вірних відповідей - "_s + f.wrong,
        u"Тест пройдено: "_s + f.date + u" в "_s + f.time,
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

} // namespace Report
