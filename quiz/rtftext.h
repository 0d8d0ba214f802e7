// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// The text of an RTF document, as a word processor keeps a report that was opened in it and saved
// again: each paragraph (\par) or line break (\line) ends a line; letters come from \'xx escapes in the
// document's code page (\ansicpg) or from \uN escapes (their fallback left out); fonts, colours,
// styles, document information, pictures and every other group marked \* are left out. Nothing when
// the bytes are not RTF.
std::optional<QString> rtfText(QByteArrayView bytes);
