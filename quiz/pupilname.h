// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A pupil's name as a report holds it. Any pupil can write a report, and a name can hide or fake
// letters: invisible and format characters (a zero-width space, a soft hyphen), a right-to-left
// override that shows the letters after it reversed, letters of another script that look like those of
// the word they stand in (a Latin "i", a Greek "ο" in a Cyrillic word), as Unicode's confusables data that
// ICU carries tells. A name that looks like another on screen is the same pupil, and the teacher is told
// what was found.
struct TPupilName {
    // As it looks: hidden characters left out, a run under a right-to-left override in the order it
    // was shown in. No character left in it can reorder it.
    QString shown;
    // What pupils are told apart and found by: fold() of the name.
    QString key;
    // What was found, in words for the teacher; empty for a plain name.
    QString warning;

    static TPupilName of(const QString& written);

    // A name, or a part of one typed to find it, as it is compared: shown as above, apostrophes left
    // out, compatibility forms composed (NFKC), a word that mixes scripts written wholly in the first of
    // Cyrillic, Latin and Greek that can write it with letters that look the same (ICU's confusable
    // skeleton of each letter), case folded, dashes alike, spaces simplified. A word written in one
    // script is kept as it is. Folding a folded name changes nothing.
    static QString fold(const QString& text);
};
