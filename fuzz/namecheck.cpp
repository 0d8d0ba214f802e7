// SPDX-License-Identifier: GPL-3.0-or-later
// A pupil's name of any letters (the bytes as UTF-8): folding a folded name changes nothing, the name's
// key is its folding, and nothing left in the name as shown can hide or reorder letters.
#include "checks.h"

#include "pupilname.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QString checkNameFolding(QByteArrayView bytes)
{
    const QString written = QString::fromUtf8(bytes);
    const TPupilName name = TPupilName::of(written);
    const QString key = TPupilName::fold(written);
    if (name.key != key)
        return u"key %1, folded %2"_s.arg(name.key, key);
    if (const QString again = TPupilName::fold(key); again != key)
        return u"folded %1, folded again %2"_s.arg(key, again);
    if (std::any_of(name.shown.cbegin(), name.shown.cend(),
                    [](QChar c) { return c.category() == QChar::Other_Format; }))
        return u"a format character shown in %1"_s.arg(name.shown);
    return {};
}
