// SPDX-License-Identifier: GPL-3.0-or-later
#include "classlist.h"

#include "codepage.h"
#include "pupilname.h"
#include "reporttable.h"
#include "smallfile.h"

#include <QRegularExpression>
#include <QSettings>
#include <QStringDecoder>

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A class list is a page of names; anything larger is not one.
constexpr qint64 MaxListSize = 256 * 1024;

// Latin letters that pass for Cyrillic ones once folded to lower case, and what they pass for.
constexpr QStringView LatinLooks = u"aceiopxykmhtbï";
constexpr QStringView CyrillicLooks = u"асеіорхукмнтвї";

// The name as it looks: Latin look-alikes read as the Cyrillic letters.
QString looks(const QString& key)
{
    QString shape = key;
    for (QChar& c : shape)
        if (const qsizetype at = LatinLooks.indexOf(c); at >= 0)
            c = CyrillicLooks[at];
    return shape;
}

// Surname and given name the other way round.
QString swapped(const QString& key)
{
    const qsizetype space = key.indexOf(u' ');
    return space < 0 ? key : key.mid(space + 1) + u' ' + key.left(space);
}

// Letters inserted, left out, replaced or two neighbours swapped (optimal string alignment).
int edits(QStringView a, QStringView b)
{
    const qsizetype n = b.size();
    std::vector<int> before(n + 1), previous(n + 1), current(n + 1);
    std::iota(previous.begin(), previous.end(), 0);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= n; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[n];
}

// A letter off in a short name is another name ("Ян", "Яна"); two in a long one are a slip.
int allowedEdits(qsizetype length)
{
    return length < 5 ? 0 : length < 10 ? 1 : 2;
}

// How many letters a report's name is off a listed one, surname and given name either way round, or
// nothing when it is not close.
std::optional<int> closeness(const QString& reportKey, const QString& listedKey)
{
    const QString listed = looks(listedKey);
    const QString written = looks(reportKey);
    const int off = std::min(edits(written, listed), edits(swapped(written), listed));
    if (off <= allowedEdits(listed.size()))
        return off;
    return std::nullopt;
}

QString settingsKey(const QString& folder)
{
    return u"classLists/"_s + QString::fromLatin1(folder.toUtf8().toBase64(QByteArray::Base64UrlEncoding |
                                                                           QByteArray::OmitTrailingEquals));
}

} // namespace

QString TClassList::key(const QString& name)
{
    return TReportTable::folded(name);
}

TClassList TClassList::fromText(const QString& text)
{
    static const QRegularExpression numbering(u"^\\d+[.)]?\\s+"_s);
    TClassList list;
    for (QString line : text.split(u'\n')) {
        line = TPupilName::of(line).shown.simplified().remove(numbering);
        const QString k = key(line);
        if (k.isEmpty() || list.byKey.contains(k))
            continue;
        list.names << line;
        list.byKey.insert(k, line);
    }
    return list;
}

TClassList TClassList::read(const QString& path, QString& error)
{
    const TSmallFile file = readSmallFile(path, MaxListSize);
    if (!file.bytes) {
        error = file.reason;
        return {};
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(*file.bytes);
    if (utf8.hasError())
        text = CodePage::decode(*file.bytes, "WINDOWS-1251").value_or(QString());
    TClassList list = fromText(text);
    if (list.isEmpty())
        error = u"У файлі немає жодного імені"_s;
    return list;
}

TClassList TClassList::load(QSettings& settings, const QString& folder)
{
    settings.beginGroup(settingsKey(folder));
    TClassList list = fromText(settings.value(u"pupils"_s).toStringList().join(u'\n'));
    const QStringList pairs = settings.value(u"aliases"_s).toStringList();
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        list.accept(pairs[i], pairs[i + 1]);
    settings.endGroup();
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
    const QString k = key(reportName);
    if (const auto it = byKey.constFind(k); it != byKey.cend())
        return {Match::Matched, *it};
    if (const auto it = taken.constFind(k); it != taken.cend() && byKey.contains(key(*it)))
        return {Match::Matched, byKey.value(key(*it))};
    Found closest;
    int fewest = 0;
    for (const QString& name : names)
        if (const auto off = closeness(k, key(name)); off && (closest.pupil.isEmpty() || *off < fewest)) {
            closest = {Match::Offered, name};
            fewest = *off;
        }
    return closest;
}

void TClassList::accept(const QString& reportName, const QString& pupil)
{
    const QString k = key(reportName);
    if (!k.isEmpty() && !byKey.contains(k))
        taken.insert(k, pupil);
}

TClassList::Match TClassList::compare(const QString& reportName, const QString& listedName)
{
    const QString written = key(reportName);
    const QString listed = key(listedName);
    if (written == listed)
        return Match::Matched;
    return closeness(written, listed) ? Match::Offered : Match::None;
}
