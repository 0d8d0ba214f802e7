// SPDX-License-Identifier: GPL-3.0-or-later
#include "journalchoice.h"

#include "systemsettings.h"

using namespace Qt::StringLiterals;

namespace {

// Sorts its own copy, so the caller's list keeps its order; Б and А come out as "«А», «Б»".
QString listed(QStringList names)
{
    names.sort();
    for (QString& name : names)
        name = u"«%1»"_s.arg(name);
    return names.join(u", "_s);
}

} // namespace

TNetworkSettings TNetworkSettings::read()
{
    // Kept as a QVariant to tell a missing key, which means sending is on, from one set to false.
    const QVariant send = SystemSettings::value(u"network/send"_s);
    return {!send.isValid() || send.toBool(), SystemSettings::value(u"network/journal"_s).toString().trimmed()};
}

// The order of the checks decides: send=false wins over a name, and a name wins over the number of
// journals seen.
TJournalChoice chooseJournal(const QStringList& seen, const TNetworkSettings& settings)
{
    if (!settings.send)
        return {{}, u"надсилання вимкнено: send=false у групі [network] файла storyquiz.conf"_s};
    if (!settings.journal.isEmpty()) {
        // The match is exact, letter case included; a lone journal of another name is not taken
        // instead.
        if (seen.contains(settings.journal))
            return {settings.journal, {}};
        // No journal seen yet gives no reason either, so there is nothing to log.
        if (seen.isEmpty())
            return {};
        return {{},
                u"журнал «%1», названий у storyquiz.conf, не знайдено; знайдено: %2"_s.arg(settings.journal,
                                                                                        listed(seen))};
    }
    if (seen.size() == 1)
        return {seen.first(), {}};
    if (seen.isEmpty())
        return {};
    return {{},
            u"знайдено кілька журналів (%1), звіти не надсилаються жодному: назвіть один у групі [network] "
            u"файла storyquiz.conf, journal=НАЗВА"_s.arg(listed(seen))};
}
