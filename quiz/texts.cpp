// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts.h"

using namespace Qt::StringLiterals;

namespace Texts {

// Builds the Ukrainian sentences shown to the pupil and chooses the word form that goes with a
// number. Sentences that name the pupil take the name from pupil(), so its order, surname first,
// is decided in one place. For counted words plural() asks pluralForm() for the form and returns
// the matching one of the three words it was given.
QString pupil(const QString& surname, const QString& givenName)
{
    return surname + u' ' + givenName;
}

// Works on its own copy and replaces character for character, so the length stays the same and
// "\r\n" becomes two spaces.
QString singleLine(QString text)
{
    for (QChar& c : text)
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return text;
}

QString questionStatus(const QString& surname, const QString& givenName, int question, int questionCount)
{
    return u"Шановний "_s + pupil(surname, givenName) + u", ви відповідаєте на питання: "_s +
           QString::number(question) + u" з "_s + QString::number(questionCount);
}

QString finishedStatus(const QString& surname, const QString& givenName)
{
    return u"Шановний "_s + pupil(surname, givenName) + u", ви відповіли на всі питання"_s;
}

QString testCaption(const QString& surname, const QString& givenName)
{
    return u"Тестується учень "_s + pupil(surname, givenName);
}

QString greeting(const QString& surname, const QString& givenName)
{
    return u"Увага, "_s + pupil(surname, givenName) +
           u"!\nТобі надається для тестування рівно 5 хвилин.\nЯкщо в цей ти не встигнеш відповісти на всі питання,\nто тест вважається проваленим\nЧас пішов! Успіхів!"_s;
}

QString retakeQuestion()
{
    return u"Будуть втрачені всі результати, бажаєте продовжити?"_s;
}

QString changePupilQuestion()
{
    return u"Бажаєте вийти, щоб змінити учня, який тестується?"_s;
}

QString confirmationCaption()
{
    return u" Учень, увага! "_s;
}

QString continueMessage()
{
    return u"Продовжуємо!"_s;
}

// The last digit decides, except in the teens: 21 is One and 23 is Few, but 11 and 13 are Many,
// and so is 112, whose last two digits are 12.
PluralForm pluralForm(int count)
{
    const int lastTwo = count % 100;
    const int last = count % 10;
    if (last == 1 && lastTwo != 11)
        return PluralForm::One;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return PluralForm::Few;
    return PluralForm::Many;
}

QString plural(int count, const QString& one, const QString& few, const QString& many)
{
    switch (pluralForm(count)) {
    case PluralForm::One:
        return one;
    case PluralForm::Few:
        return few;
    case PluralForm::Many:
        break;
    }
    return many;
}

} // namespace Texts
