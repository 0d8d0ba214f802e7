// SPDX-License-Identifier: GPL-3.0-or-later
// The class list of any file, and the pupil it finds for any name.
//
// A list: whatever the bytes are, it is a class (at most TClassList::MaxPupils names of at most
// MaxNameLength letters, none blank, none twice, none with a control character), or an error and no names.
//
// Matching: the bytes as UTF-8, the first line a report's name and the rest the list. The pupil found is
// the one a plain count of edits over every listed name finds: the listed name folded alike, else the
// first of the fewest edits within what the listed name's length allows.
#include "checks.h"

#include "classlist.h"
#include "pupilname.h"

#include <QSet>

#include <algorithm>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Optimal string alignment distance, the whole table.
int plainEdits(QStringView a, QStringView b)
{
    std::vector<std::vector<int>> d(size_t(a.size()) + 1, std::vector<int>(size_t(b.size()) + 1));
    for (qsizetype i = 0; i <= a.size(); ++i)
        d[i][0] = int(i);
    for (qsizetype j = 0; j <= b.size(); ++j)
        d[0][j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i)
        for (qsizetype j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min(
                {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

QString swappedNames(const QString& key)
{
    const qsizetype space = key.indexOf(u' ');
    return space < 0 ? key : key.mid(space + 1) + u' ' + key.left(space);
}

TClassList::Found plainFind(const TClassList& list, const QString& name)
{
    const QString key = TPupilName::fold(name);
    for (const QString& pupil : list.pupils())
        if (TPupilName::fold(pupil) == key)
            return {TClassList::Match::Matched, pupil};
    TClassList::Found closest;
    int fewest = 0;
    for (const QString& pupil : list.pupils()) {
        const QString listed = TPupilName::fold(pupil);
        const int allowed = listed.size() < 5 ? 0 : listed.size() < 10 ? 1 : 2;
        const int off = std::min(plainEdits(key, listed), plainEdits(swappedNames(key), listed));
        if (off <= allowed && (closest.pupil.isEmpty() || off < fewest)) {
            closest = {TClassList::Match::Offered, pupil};
            fewest = off;
        }
    }
    return closest;
}

} // namespace

QString checkClassList(QByteArrayView bytes)
{
    QString error;
    const TClassList list = TClassList::fromBytes(bytes, error);
    if (error.isEmpty() == list.isEmpty())
        return u"%1 names and the error \"%2\""_s.arg(list.size()).arg(error);
    if (list.size() > TClassList::MaxPupils)
        return u"%1 names"_s.arg(list.size());
    QSet<QString> keys;
    for (const QString& name : list.pupils()) {
        if (name.isEmpty() || name.size() > TClassList::MaxNameLength)
            return u"a name of %1 letters"_s.arg(name.size());
        if (std::any_of(name.cbegin(), name.cend(),
                        [](QChar c) { return c.category() == QChar::Other_Control; }))
            return u"a control character in %1"_s.arg(name);
        if (keys.contains(TPupilName::fold(name)))
            return u"%1 twice"_s.arg(name);
        keys.insert(TPupilName::fold(name));
    }
    return {};
}

QString checkClassListMatching(QByteArrayView bytes)
{
    const QString text = QString::fromUtf8(bytes.first(std::min<qsizetype>(bytes.size(), 4096)));
    const qsizetype end = text.indexOf(u'\n');
    const QString name = end < 0 ? text : text.left(end);
    const TClassList list = TClassList::fromText(end < 0 ? QString() : text.mid(end + 1));
    const TClassList::Found found = list.find(name);
    const TClassList::Found expected = plainFind(list, name);
    if (found.match != expected.match || found.pupil != expected.pupil)
        return u"%1: found %2 (%3), a plain count finds %4 (%5)"_s.arg(name, found.pupil)
            .arg(int(found.match))
            .arg(expected.pupil)
            .arg(int(expected.match));
    for (const QString& pupil : list.pupils()) {
        const TClassList::Match alone = TClassList::compare(name, pupil);
        if (pupil == expected.pupil && alone != expected.match)
            return u"%1 against %2 alone: %3"_s.arg(name, pupil).arg(int(alone));
    }
    return {};
}
