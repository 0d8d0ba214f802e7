// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The list of correct answers the results window folds out: 42 lines, an entry of one or two question
// lines and an answer line per question, the entries separated by an empty line.
QStringList correctAnswersList();
