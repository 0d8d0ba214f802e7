// SPDX-License-Identifier: GPL-3.0-or-later
// The text of any bytes taken for RTF: read the same each time, and never more letters than bytes.
#include "checks.h"

#include "rtftext.h"

using namespace Qt::StringLiterals;

QString checkRtfText(QByteArrayView bytes)
{
    const auto text = rtfText(bytes);
    if (text != rtfText(bytes))
        return u"read two ways"_s;
    if (text && text->size() > bytes.size())
        return u"%1 letters of %2 bytes"_s.arg(text->size()).arg(bytes.size());
    return {};
}
