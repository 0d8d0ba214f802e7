// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

struct TQuestion;
struct TResult;

// What a pupil who listens through a screen reader hears: the texts on screen in a form a speech
// synthesiser reads as Ukrainian, and the announcements that tell what changed without a key press.
namespace Spoken {

// The text with each Latin letter that looks like a Cyrillic one (the design's "Tканням", the option
// letter "A)") written as that Cyrillic letter, where its word holds Cyrillic letters or is that letter
// alone, so that it is not spelt out as an English letter. Other Latin text stays as it is.
QString readable(const QString& text);

// The time the countdown shows, as words: "4 хвилини 58 секунд", "1 хвилина", "30 секунд".
QString timeLeft(int seconds);

// What is said when the countdown shows this time: at each full minute from 4 down to 1 and at half a
// minute ("Залишилось 4 хвилини", "Залишилась 1 хвилина", "Залишилось 30 секунд"); empty otherwise.
QString countdownAnnouncement(int seconds);

// A question as it comes on screen: its number of all, its text without the number it starts with, and
// its options with their letters.
QString question(int number, int count, const TQuestion& question);

// The counts and the grade with its word, as the results window shows them.
QString result(const TResult& result);

} // namespace Spoken
