// SPDX-License-Identifier: GPL-3.0-or-later
#include "classlist.h"

#include "pupilname.h"
#include "report.h"
#include "smallfile.h"
#include "texts.h"

#include <QRegularExpression>
#include <QSettings>
#include <QStringTokenizer>

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Surname and given name the other way round.
QString swapped(const QString& key)
{
    const qsizetype space = key.indexOf(u' ');
    return space < 0 ? key : key.mid(space + 1) + u' ' + key.left(space);
}

// Letters inserted, left out, replaced or two neighbours swapped (optimal string alignment), counted
// only up to `most`: anything more is `most + 1`. Only cells within `most` of the diagonal can stay
// within it, so only those are counted, and counting stops at the first row with none within it. The
// rows are kept from one name to the next.
class Edits
{
public:
    int between(QStringView a, QStringView b, int most)
    {
        const int over = most + 1;
        const qsizetype n = b.size();
        if (std::abs(a.size() - n) > most)
            return over;
        for (std::vector<int>* row : {&before, &previous, &current})
            row->assign(size_t(n) + 2, over);
        for (qsizetype j = 0; j <= std::min<qsizetype>(n, most); ++j)
            previous[j] = int(j);
        for (qsizetype i = 1; i <= a.size(); ++i) {
            const qsizetype from = std::max<qsizetype>(1, i - most), to = std::min<qsizetype>(n, i + most);
            current[from - 1] = from == 1 && i <= most ? int(i) : over;
            current[to + 1] = over;
            int fewest = current[from - 1];
            for (qsizetype j = from; j <= to; ++j) {
                const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
                int count = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
                if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                    count = std::min(count, before[j - 2] + 1);
                current[j] = std::min(count, over);
                fewest = std::min(fewest, current[j]);
            }
            if (fewest > most)
                return over;
            std::swap(before, previous);
            std::swap(previous, current);
        }
        return std::min(previous[n], over);
    }

private:
    std::vector<int> before, previous, current;
};

// A letter off in a short name is another name ("Ян", "Яна"); two in a long one are a slip.
int allowedEdits(qsizetype length)
{
    return length < 5 ? 0 : length < 10 ? 1 : 2;
}

// How many letters a report's name is off a listed one, surname and given name either way round, or
// nothing when it is not close.
std::optional<int> closeness(const QString& reportKey, const QString& reportSwapped, const QString& listedKey,
                             Edits& edits)
{
    const int most = allowedEdits(listedKey.size());
    const int off =
        std::min(edits.between(reportKey, listedKey, most), edits.between(reportSwapped, listedKey, most));
    if (off <= most)
        return off;
    return std::nullopt;
}

QString settingsKey(const QString& folder)
{
    return u"classLists/"_s + QString::fromLatin1(folder.toUtf8().toBase64(QByteArray::Base64UrlEncoding |
                                                                           QByteArray::OmitTrailingEquals));
}

QString tooManyLines(qsizetype lines)
{
    return u"Список класу задовгий: %1 %2; журнал бере до %3."_s.arg(lines).arg(
        Texts::plural(int(std::min<qsizetype>(lines, INT_MAX)), u"рядок"_s, u"рядки"_s, u"рядків"_s),
        QString::number(TClassList::MaxPupils));
}

QString tooLongName(qsizetype line, qsizetype letters)
{
    return u"Рядок %1 списку класу задовгий для імені: %2 %3; журнал бере до %4."_s.arg(line)
        .arg(letters)
        .arg(Texts::plural(int(std::min<qsizetype>(letters, INT_MAX)), u"знак"_s, u"знаки"_s, u"знаків"_s),
             QString::number(TClassList::MaxNameLength));
}

QString tooLargeFile()
{
    return u"Файл завеликий для списку класу: журнал бере до %1 КБ."_s.arg(TClassList::MaxFileSize / 1024);
}

// What a file that is no text seems to be, by the bytes it starts with.
std::optional<QString> knownKind(QByteArrayView bytes)
{
    static constexpr std::pair<std::string_view, const char16_t*> Kinds[]{
        {"\x89PNG\r\n\x1A\n", u"зображення PNG"},
        {"\xFF\xD8\xFF", u"зображення JPEG"},
        {"GIF8", u"зображення GIF"},
        {"%PDF-", u"документ PDF"},
        {"PK\x03\x04", u"архів ZIP, як документ Word, Excel чи LibreOffice"},
        {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", u"документ Word чи Excel старого формату"},
        {"\x7F"
         "ELF",
         u"програма"},
        {"MZ\x90\x00", u"програма Windows"},
    };
    for (const auto& [start, kind] : Kinds)
        if (bytes.startsWith(QByteArrayView(start.data(), qsizetype(start.size()))))
            return QString::fromUtf16(kind);
    return std::nullopt;
}

// Control characters other than those that lay out lines.
bool holdsControls(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.category() == QChar::Other_Control && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f' &&
               c != u'\v';
    });
}

} // namespace

void TClassList::add(const QString& name)
{
    const QString k = TPupilName::fold(name);
    if (k.isEmpty() || byKey.contains(k))
        return;
    byKey.insert(k, names.size());
    names << name;
    keys << k;
}

TClassList TClassList::fromText(const QString& text, QString* error)
{
    // Counted before a name is folded: a book pasted for a list is turned down at once.
    qsizetype lines = 0;
    for (const QStringView line : QStringTokenizer(text, u'\n'))
        lines += !line.trimmed().isEmpty();
    if (lines > MaxPupils) {
        if (error)
            *error = tooManyLines(lines);
        return {};
    }
    static const QRegularExpression numbering(u"^\\d+[.)]?\\s+"_s);
    TClassList list;
    qsizetype number = 0;
    for (const QStringView line : QStringTokenizer(text, u'\n')) {
        ++number;
        const QString name = TPupilName::of(line.toString()).shown.simplified().remove(numbering);
        if (name.size() > MaxNameLength) {
            if (error)
                *error = tooLongName(number, name.size());
            return {};
        }
        list.add(name);
    }
    return list;
}

TClassList TClassList::fromBytes(QByteArrayView bytes, QString& error)
{
    error.clear();
    if (bytes.size() > MaxFileSize) {
        error = tooLargeFile();
        return {};
    }
    if (const auto kind = knownKind(bytes)) {
        error = u"Це не текст, а %1. Збережіть список класу як текст: рядок на учня."_s.arg(*kind);
        return {};
    }
    const QString text = Report::decodedText(bytes);
    if (holdsControls(text)) {
        error = u"Це не текст: у файлі є керівні знаки, як у програмах і даних. "
                u"Збережіть список класу як текст: рядок на учня."_s;
        return {};
    }
    if (!text.trimmed().isEmpty() &&
        std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); })) {
        error = u"У файлі немає жодної літери."_s;
        return {};
    }
    TClassList list = fromText(text, &error);
    if (error.isEmpty() && list.isEmpty())
        error = u"У файлі немає жодного імені."_s;
    return list;
}

TClassList TClassList::read(const QString& path, QString& error)
{
    const TSmallFile file = readSmallFile(path, MaxFileSize);
    if (!file.bytes) {
        error = file.tooLarge ? tooLargeFile() : u"Файл не прочитано: %1."_s.arg(file.reason);
        return {};
    }
    return fromBytes(*file.bytes, error);
}

TClassList TClassList::load(QSettings& settings, const QString& folder)
{
    settings.beginGroup(settingsKey(folder));
    const QStringList stored = settings.value(u"pupils"_s).toStringList();
    const QStringList pairs = settings.value(u"aliases"_s).toStringList();
    settings.endGroup();
    // A list no journal would keep now (an older one kept any paste) is let go, so that it is not read
    // again at every start.
    if (stored.size() > MaxPupils || std::any_of(stored.cbegin(), stored.cend(), [](const QString& name) {
            return name.size() > MaxNameLength;
        })) {
        settings.remove(settingsKey(folder));
        return {};
    }
    TClassList list;
    for (const QString& name : stored)
        list.add(name);
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        list.accept(pairs[i], pairs[i + 1]);
    return list;
}

void TClassList::save(QSettings& settings, const QString& folder) const
{
    if (isEmpty()) {
        settings.remove(settingsKey(folder));
        return;
    }
    settings.beginGroup(settingsKey(folder));
    settings.setValue(u"folder"_s, folder); // for a reader of the settings file
    settings.setValue(u"pupils"_s, names);
    QStringList pairs;
    for (auto it = taken.cbegin(); it != taken.cend(); ++it)
        pairs << it.key() << it.value();
    settings.setValue(u"aliases"_s, pairs);
    settings.endGroup();
}

TClassList::Found TClassList::find(const QString& reportName) const
{
    return findKey(TPupilName::fold(reportName));
}

TClassList::Found TClassList::findKey(const QString& reportKey) const
{
    if (const auto it = byKey.constFind(reportKey); it != byKey.cend())
        return {Match::Matched, names[*it]};
    if (const auto it = taken.constFind(reportKey); it != taken.cend())
        if (const auto pupil = byKey.constFind(TPupilName::fold(*it)); pupil != byKey.cend())
            return {Match::Matched, names[*pupil]};
    const QString reportSwapped = swapped(reportKey);
    Edits edits;
    Found closest;
    int fewest = 0;
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (const auto off = closeness(reportKey, reportSwapped, keys[i], edits);
            off && (closest.pupil.isEmpty() || *off < fewest)) {
            closest = {Match::Offered, names[i]};
            fewest = *off;
        }
    return closest;
}

void TClassList::accept(const QString& reportName, const QString& pupil)
{
    // Names are taken one click at a time, a few for a pupil: two for each listed pupil are plenty, and
    // keep the settings bounded.
    const QString k = TPupilName::fold(reportName);
    if (!k.isEmpty() && !byKey.contains(k) && (taken.size() < 2 * MaxPupils || taken.contains(k)))
        taken.insert(k, pupil);
}

TClassList::Match TClassList::compare(const QString& reportName, const QString& listedName)
{
    const QString written = TPupilName::fold(reportName);
    const QString listed = TPupilName::fold(listedName);
    if (written == listed)
        return Match::Matched;
    Edits edits;
    return closeness(written, swapped(written), listed, edits) ? Match::Offered : Match::None;
}

TClassList TClassList::keepingTakenNames(const TClassList& before) const
{
    TClassList list = *this;
    for (auto it = before.taken.cbegin(); it != before.taken.cend(); ++it)
        if (list.find(it.value()).match == Match::Matched)
            list.accept(it.key(), it.value());
    return list;
}
