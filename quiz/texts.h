// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The fixed sentences the program speaks to the pupil. S is the surname, G the given name; they are
// used exactly as typed and always joined as S, one space, G.
namespace Texts {
QString pupil(const QString& surname, const QString& givenName);
// A pasted name may carry line breaks; each becomes a space, as the name field shows it.
QString singleLine(QString text);
QString questionStatus(const QString& surname, const QString& givenName, int question, int questionCount);
QString finishedStatus(const QString& surname, const QString& givenName);
QString testCaption(const QString& surname, const QString& givenName);
QString greeting(const QString& surname, const QString& givenName);
QString retakeQuestion();
QString changePupilQuestion();
QString confirmationCaption();
QString continueMessage();

// The form a count asks for in Ukrainian: `one` after 1, 21, 31 …, `few` after 2–4, 22–24 …, `many`
// after 0, 5–20, 25–30 … ("1 хвилина", "3 хвилини", "12 хвилин").
QString plural(int count, const QString& one, const QString& few, const QString& many);
enum class PluralForm { One, Few, Many };
PluralForm pluralForm(int count);
} // namespace Texts
