// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class QSettings;

// The pupils of a class as the teacher lists them, one "Прізвище Ім’я" a line, and the names reports were
// written under that the teacher took for a listed pupil. The journal keeps a list for each folder in its
// own settings, never in the folder, which is the pupils'.
class TClassList
{
public:
    enum class Match {
        None,
        Offered, // a letter or two off, Latin letters for Cyrillic ones, surname and given name swapped
        Matched, // the same name, as the journal folds names, or a name the teacher took for it
    };
    struct Found {
        Match match = Match::None;
        QString pupil; // as listed
    };

    // One name a line; blank lines, numbering ("1.", "2)") and repeats are left out.
    static TClassList fromText(const QString& text);
    // A text file in UTF-8 or, failing that, Windows-1251; empty with `error` set when it cannot be read.
    static TClassList read(const QString& path, QString& error);

    // The list kept for a folder; empty when there is none.
    static TClassList load(QSettings& settings, const QString& folder);
    void save(QSettings& settings, const QString& folder) const;

    const QStringList& pupils() const { return names; }
    bool isEmpty() const { return names.isEmpty(); }
    qsizetype size() const { return names.size(); }

    // The listed pupil a report's name is, or the closest one it may be.
    Found find(const QString& reportName) const;
    // The teacher took a report's name for a listed pupil: from now on it is that pupil.
    void accept(const QString& reportName, const QString& pupil);
    // The folded names of reports taken for a listed pupil, and the pupil.
    const QHash<QString, QString>& aliases() const { return taken; }

    // How a report's name stands to one listed name.
    static Match compare(const QString& reportName, const QString& listedName);
    // Folded as the journal tells pupils apart (TPupilName::fold).
    static QString key(const QString& name);

private:
    QStringList names;
    QHash<QString, QString> byKey; // key → listed name
    QHash<QString, QString> taken; // key of a report's name → listed name
};
