// SPDX-License-Identifier: GPL-3.0-or-later
#include "outbox.h"

#include "classfolder.h"
#include "quizerror.h"
#include "report.h"
#include "statefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>

#include <functional>

using namespace Qt::StringLiterals;

// An entry is one line of JSON that says where the report goes and whose it is, then the report's bytes
// as they are stored. Its name begins with the moment it was put, so that names sort oldest first. The
// first form knew class folders only; its entries are read still, as waiting for their class folder.
namespace {

constexpr auto EntrySuffix = ".report"_L1;
constexpr QStringView FormatKey = u"storyquiz-outbox";
constexpr int ClassFolderOnly = 1;
constexpr int Format = 2;
// A change to an entry takes a moment on the local disk; one that cannot get in for longer is left
// undone, which at worst sends the report again, to a journal that keeps one copy.
constexpr int ChangeWaitMs = 10'000;

QByteArray entryBytes(const TOutboxLetter& letter)
{
    const QJsonObject header{
        {FormatKey.toString(), Format},
        {u"id"_s, letter.id},
        {u"to"_s, letter.classFolder},
        {u"journal"_s, letter.toJournal},
        {u"surname"_s, letter.surname},
        {u"givenName"_s, letter.givenName},
        {u"created"_s, letter.created.toUTC().toString(Qt::ISODateWithMs)},
        {u"sentAs"_s, letter.sentAs},
    };
    return QJsonDocument(header).toJson(QJsonDocument::Compact) + '\n' + letter.report;
}

bool waitsForSomething(const TOutboxLetter& letter)
{
    return !letter.classFolder.isEmpty() || letter.toJournal;
}

// Changes the entry as it is on disk now (the other destination's try may have changed it meanwhile),
// and removes it once it waits for nothing.
void change(const QString& entry, const std::function<void(TOutboxLetter&)>& edit)
{
    QLockFile lock(entry + u".change.lock"_s);
    lock.setStaleLockTime(0);
    if (!lock.tryLock(ChangeWaitMs))
        return;
    std::optional<TOutboxLetter> letter = TOutbox::read(entry);
    if (!letter)
        return;
    edit(*letter);
    if (!waitsForSomething(*letter)) {
        QFile::remove(entry);
        return;
    }
    try {
        Report::write(entry, entryBytes(*letter));
    } catch (const TQuizError&) {
    }
}

// The first bytes of a file, up to the largest report; empty when it cannot be read.
QByteArray readReport(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(Report::MaxFileSize + 1) : QByteArray();
}

bool expired(const QDateTime& since, const QDateTime& now)
{
    return since.addDays(TOutbox::KeepDays) < now;
}

// Stores the letter in its class folder under a fresh name; `remember` is told each name before it is
// written.
TDelivery store(TOutboxLetter& letter, const std::function<void(const TOutboxLetter&)>& remember)
{
    const QDir folder(letter.classFolder);
    // Written whole by a try that did not live to clear its entry.
    if (!letter.sentAs.isEmpty() && readReport(folder.filePath(letter.sentAs)) == letter.report)
        return {letter.id, TDelivery::Outcome::Delivered, letter.sentAs};
    if (const QString problem = ClassFolder::outOfReach(letter.classFolder); !problem.isEmpty())
        return {letter.id, TDelivery::Outcome::OutOfReach, problem};
    try {
        // Each name found taken is seen by the next offer; the bound only guards against a folder that
        // says a name is taken and then does not list it.
        QString file;
        for (int tries = 0; tries < 100; ++tries) {
            file = Report::fileName(
                ClassFolder::offeredName(letter.classFolder, letter.surname, letter.givenName));
            letter.sentAs = QFileInfo(file).fileName();
            remember(letter);
            if (Report::writeNew(file, letter.report))
                return {letter.id, TDelivery::Outcome::Delivered, letter.sentAs};
        }
        throw TQuizError(u"Cannot create file "_s + file);
    } catch (const TQuizError& error) {
        // A folder that went while it was written to is the better reason.
        const QString problem = ClassFolder::outOfReach(letter.classFolder);
        if (!problem.isEmpty())
            return {letter.id, TDelivery::Outcome::OutOfReach, problem};
        return {letter.id, TDelivery::Outcome::Failed, error.message()};
    }
}

} // namespace

TOutbox::TOutbox(QString folder) : where(std::move(folder))
{
}

QString TOutbox::defaultFolder()
{
    return StateFolder::path() + u"/outbox"_s;
}

QString TOutbox::entryFor(const TOutboxLetter& letter) const
{
    return where + u'/' + letter.created.toUTC().toString(u"yyyyMMdd-HHmmsszzz"_s) + u'-' + letter.id +
           EntrySuffix;
}

void TOutbox::put(const TOutboxLetter& letter) const
{
    const QString entry = entryFor(letter);
    if (!QDir().mkpath(where))
        throw TQuizError(u"Cannot create file "_s + entry);
    Report::write(entry, entryBytes(letter));
}

QStringList TOutbox::waiting() const
{
    QStringList entries;
    const QDir dir(where);
    // Told by the name's end, not by a name filter: a filter is a regular expression, and the first
    // regular expression matched on a thread leaves the thread a stack of Qt's that Qt built with MinGW
    // cannot free as the thread ends (the courier's passes crashed so under Wine).
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        if (name.endsWith(EntrySuffix))
            entries << dir.filePath(name);
    return entries;
}

std::optional<TOutboxLetter> TOutbox::read(const QString& entry)
{
    QFile file(entry);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(Report::MaxFileSize * 4);
    const qsizetype lineEnd = bytes.indexOf('\n');
    const QJsonObject header = QJsonDocument::fromJson(bytes.first(std::max<qsizetype>(lineEnd, 0))).object();
    const int format = header.value(FormatKey).toInt();
    if (lineEnd < 0 || (format != ClassFolderOnly && format != Format))
        return std::nullopt;
    TOutboxLetter letter{
        header.value(u"id"_s).toString(),
        header.value(u"to"_s).toString(),
        header.value(u"surname"_s).toString(),
        header.value(u"givenName"_s).toString(),
        QDateTime::fromString(header.value(u"created"_s).toString(), Qt::ISODateWithMs),
        bytes.sliced(lineEnd + 1),
        header.value(u"sentAs"_s).toString(),
        header.value(u"journal"_s).toBool(),
    };
    if (letter.id.isEmpty() || !waitsForSomething(letter) || !letter.created.isValid())
        return std::nullopt;
    return letter;
}

TDelivery TOutbox::deliver(const QString& entry, const QDateTime& now) const
{
    const QString name = QFileInfo(entry).fileName();
    // Held until the entry is gone or left for later; one left by a program that has ended is taken over.
    QLockFile lock(entry + u".lock"_s);
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        return {name, TDelivery::Outcome::Busy, {}};
    std::optional<TOutboxLetter> letter = read(entry);
    if (!letter) {
        if (!QFileInfo::exists(entry)) // delivered by another try meanwhile
            return {name, TDelivery::Outcome::Busy, {}};
        if (expired(QFileInfo(entry).lastModified(), now) && QFile::remove(entry))
            return {name, TDelivery::Outcome::Dropped, {}};
        return {name, TDelivery::Outcome::Failed, u"Cannot read file "_s + entry};
    }
    if (expired(letter->created, now) && QFile::remove(entry))
        return {letter->id, TDelivery::Outcome::Dropped, {}};
    if (letter->classFolder.isEmpty())
        return {letter->id, TDelivery::Outcome::Elsewhere, {}};
    // Not remembered, it is still stored; only a program ended before the entry changes would store it
    // again.
    const TDelivery delivery = store(*letter, [&](const TOutboxLetter& onItsWay) {
        change(entry, [&](TOutboxLetter& onDisk) { onDisk.sentAs = onItsWay.sentAs; });
    });
    if (delivery.outcome == TDelivery::Outcome::Delivered)
        change(entry, [](TOutboxLetter& onDisk) {
            onDisk.classFolder.clear();
            onDisk.sentAs.clear();
        });
    return delivery;
}

TDelivery TOutbox::deliverUnkept(const TOutboxLetter& letter)
{
    TOutboxLetter copy = letter;
    return store(copy, [](const TOutboxLetter&) {});
}

std::optional<TOutbox::JournalTry> TOutbox::takeForJournal(const QString& entry, const QDateTime& now)
{
    auto lock = std::make_shared<QLockFile>(entry + u".journal.lock"_s);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return std::nullopt;
    std::optional<TOutboxLetter> letter = read(entry);
    if (!letter || !letter->toJournal)
        return std::nullopt;
    if (expired(letter->created, now)) {
        QFile::remove(entry);
        return std::nullopt;
    }
    return JournalTry{entry, std::move(*letter), std::move(lock)};
}

void TOutbox::takenByJournal(const QString& entry)
{
    change(entry, [](TOutboxLetter& onDisk) { onDisk.toJournal = false; });
}
