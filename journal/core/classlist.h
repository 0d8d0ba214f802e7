// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

class QSettings;

// The pupils of a class as the teacher lists them, one "Прізвище Ім’я" a line, and the names reports were
// written under that the teacher took for a listed pupil. The journal keeps a list for each folder in its
// own settings, never in the folder, which is the pupils'. A list comes from wherever the teacher copied
// it, so it is bounded: a class, not a book.
class TClassList
{
public:
    enum class Match {
        None,
        Offered, // a letter or two off, surname and given name swapped
        Matched, // the same name, as the journal folds names, or a name the teacher took for it
    };
    struct Found {
        Match match = Match::None;
        QString pupil; // as listed
    };

    static constexpr int MaxPupils = 1000;
    static constexpr int MaxNameLength = 200;         // letters of one name
    static constexpr qint64 MaxFileSize = 256 * 1024; // bytes of a list's file

    // One name a line; blank lines, numbering ("1.", "2)") and repeats are left out. Empty, with `error`
    // saying why, when the text holds more than MaxPupils names or a line too long for a name.
    static TClassList fromText(const QString& text, QString* error = nullptr);
    // The bytes of a text file: UTF-8, UTF-16 behind a byte-order mark, RTF or Windows-1251. Empty, with
    // `error` set, when they are no list of names (a picture, a program, a document of another kind).
    static TClassList fromBytes(QByteArrayView bytes, QString& error);
    // The file at the path, read as fromBytes() reads; empty with `error` set when it cannot be read.
    static TClassList read(const QString& path, QString& error);

    // The list kept for a folder, as it was saved; empty when there is none.
    static TClassList load(QSettings& settings, const QString& folder);
    void save(QSettings& settings, const QString& folder) const;

    const QStringList& pupils() const { return names; }
    bool isEmpty() const { return names.isEmpty(); }
    qsizetype size() const { return names.size(); }

    // The listed pupil a report's name is, or the closest one it may be.
    Found find(const QString& reportName) const;
    // The same for a name already folded (TPupilName::fold).
    Found findKey(const QString& reportKey) const;
    // The teacher took a report's name for a listed pupil: from now on it is that pupil (up to
    // 2 × MaxPupils names taken).
    void accept(const QString& reportName, const QString& pupil);
    // The folded names of reports taken for a listed pupil, and the pupil.
    const QHash<QString, QString>& aliases() const { return taken; }
    // This list, a new one the teacher pasted or imported, with the names taken on the list before it
    // for each pupil it still has: a new list does not undo what the teacher took.
    TClassList keepingTakenNames(const TClassList& before) const;

    // How a report's name stands to one listed name.
    static Match compare(const QString& reportName, const QString& listedName);

private:
    // Adds a name unless it is blank or listed already.
    void add(const QString& name);

    QStringList names;
    QStringList keys;                // each name folded (TPupilName::fold), in the same order
    QHash<QString, qsizetype> byKey; // key → its place in names
    QHash<QString, QString> taken;   // key of a report's name → listed name
};
