// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// Text to and from the code pages of old Windows programs, through the C library's iconv,
// the one codec used both ways. `codePage` is an iconv name: "WINDOWS-1251", "CP1252".
namespace CodePage {

// Every character the code page lacks becomes one "?". Throws TQuizError when iconv lacks the code page.
QByteArray encode(const QString& text, const char* codePage);

// Every byte the code page lacks becomes U+FFFD. Nothing when iconv lacks the code page.
std::optional<QString> decode(QByteArrayView bytes, const char* codePage);

} // namespace CodePage
