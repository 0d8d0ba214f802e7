// SPDX-License-Identifier: GPL-3.0-or-later
#include "receptionfolder.h"

#include "pupilname.h"
#include "quizerror.h"
#include "report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The index is read only so far: a class's years of reports take a fraction of it.
constexpr qint64 MaxIndexSize = 32 * 1024 * 1024;

// Tabs part the fields of the index and line feeds its entries, so a name holding either would
// spoil its entry for open().
QString oneField(QString text)
{
    text.replace(u'\t', u' ');
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

} // namespace

QString TReceived::fileName() const
{
    return Report::fileName(attempt.toString(QUuid::WithoutBraces));
}

QString TReceptionFolder::indexName()
{
    return u".storyquiz-received"_s;
}

// True says that the folder is there, not that an index was read: on a first run there is none and
// the list stays empty.
bool TReceptionFolder::open()
{
    index.clear();
    if (!QDir().mkpath(folder))
        return false;
    QFile file(QDir(folder).filePath(indexName()));
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxIndexSize)
        return true;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QStringList f = QString::fromUtf8(line).split(u'\t');
        // The empty piece after the last line feed drops out here, as does a line with fields
        // missing.
        if (f.size() != 5)
            continue;
        TReceived r{QUuid::fromString(f[0]), f[1], f[2], QDateTime::fromString(f[3], Qt::ISODateWithMs), f[4]};
        if (!r.attempt.isNull() && r.received.isValid())
            index << r;
    }
    return true;
}

// Writes the whole index anew, its five fields in the order open() reads them. Times go out in
// UTC, so a change of time zone does not shift them.
void TReceptionFolder::save() const
{
    QByteArray bytes;
    for (const TReceived& r : index)
        bytes += QStringList{r.attempt.toString(QUuid::WithoutBraces), oneField(r.machine), oneField(r.address),
                             r.received.toUTC().toString(Qt::ISODateWithMs), oneField(r.pupil)}
                     .join(u'\t')
                     .toUtf8() +
                 '\n';
    Report::write(QDir(folder).filePath(indexName()), bytes);
}

TReceptionFolder::Stored TReceptionFolder::store(const Message::TMessage& message, const QString& address,
                                                 const QDateTime& now, int capPerDay)
{
    TReceived r{message.attempt, message.machine, address, now, {}};
    const QString path = QDir(folder).filePath(r.fileName());
    // A resend is answered as stored, even from a machine that has reached its cap.
    if (QFileInfo::exists(path))
        return Stored::AlreadyThere;
    const QDate today = now.toLocalTime().date();
    // Counted by local day, before this report joins: at a cap of 60, 59 earlier ones let it in
    // and 60 do not.
    const auto sentToday = std::count_if(index.cbegin(), index.cend(), [&](const TReceived& e) {
        return e.address == address && e.received.toLocalTime().date() == today;
    });
    if (sentToday >= capPerDay)
        return Stored::OverCap;
    if (!QDir().mkpath(folder))
        throw TQuizError(u"Cannot create file "_s + path);
    if (!Report::writeNew(path, message.report))
        return Stored::AlreadyThere;
    // Message::parse() fills in no pupil for a report, so the name is taken from the report itself
    // and stays empty if that does not read.
    if (const auto read = Report::parse(message.report); read.report)
        r.pupil = read.report->pupil;
    // Added only after writeNew() has succeeded, so the index does not name a report that this
    // call failed to write.
    index << r;
    save();
    return Stored::New;
}

// Every report gets an entry, but a doubt is noted only where one address sent reports under two
// names within lessonSecs. Both reports of such a pair get the same line.
QHash<QString, TSender> sendersOf(const QList<TReceived>& received, int lessonSecs)
{
    QHash<QString, TSender> senders;
    QHash<QString, QList<const TReceived*>> byAddress;
    for (const TReceived& r : received) {
        senders.insert(r.fileName(), {r.machine.isEmpty() ? r.address : r.machine, {}});
        // Points into received, which stays unchanged while the pointers are in use.
        byAddress[r.address] << &r;
    }
    const auto when = [](const TReceived& r) { return r.received.toLocalTime().toString(u"dd.MM.yyyy HH:mm:ss"_s); };
    for (auto& sent : byAddress) {
        std::sort(sent.begin(), sent.end(), [](auto a, auto b) { return a->received < b->received; });
        // The list is sorted by time, so the inner loop can stop at the first report too far off.
        // With lessonSecs at 2700 and reports at 0, 1000 and 3000 s, the first is compared with
        // the second only, and the second with the third.
        for (qsizetype i = 0; i < sent.size(); ++i)
            for (qsizetype j = i + 1; j < sent.size() && sent[i]->received.secsTo(sent[j]->received) <= lessonSecs;
                 ++j) {
                const TReceived& a = *sent[i];
                const TReceived& b = *sent[j];
                if (TPupilName::fold(a.pupil) == TPupilName::fold(b.pupil))
                    continue;
                for (const TReceived* one : {&a, &b}) {
                    QString& doubt = senders[one->fileName()].doubt;
                    // One arg() call fills all six places, so a %1 inside a name is not taken for
                    // another place.
                    const QString line = u"З комп’ютера %1 (%2) надіслано звіти двох учнів за один урок: «%3» — "
                                         u"%4, «%5» — %6"_s.arg(a.machine, a.address, a.pupil, when(a), b.pupil,
                                                                when(b));
                    if (!doubt.contains(line))
                        doubt += (doubt.isEmpty() ? QString() : u"\n"_s) + line;
                }
            }
    }
    return senders;
}

// Counts distinct addresses, whatever the machine names: three reports from two addresses give 2.
int machinesReportedOn(const QList<TReceived>& received, QDate day)
{
    QSet<QString> machines;
    for (const TReceived& r : received)
        if (r.received.toLocalTime().date() == day)
            machines.insert(r.address);
    return int(machines.size());
}
