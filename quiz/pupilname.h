// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A pupil's name as a report holds it. Any pupil can write a report, and a name can hide or fake
// letters: invisible and format characters (a zero-width space, a soft hyphen), a right-to-left
// override that shows the letters after it reversed, Latin letters that look like Cyrillic ones. A
// name that looks like another on screen is the same pupil, and the teacher is told what was found.
struct TPupilName {
    // As it looks: hidden characters left out, a run under a right-to-left override in the order it
    // was shown in. No character left in it can reorder it.
    QString shown;
    // What pupils are told apart and found by: fold() of the name.
    QString key;
    // What was found, in words for the teacher; empty for a plain name.
    QString warning;

    static TPupilName of(const QString& written);

    // A name, or a part of one typed to find it, as it is compared: shown as above, compatibility
    // forms composed (NFKC), in a word that mixes Cyrillic and Latin the look-alikes read as the letters
    // of the script the whole word can be written in (Cyrillic first), case folded, apostrophes left
    // out, dashes alike, spaces simplified.
    static QString fold(const QString& text);
};
