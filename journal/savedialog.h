// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QFileDialog;

// The name chosen in a save dialog that adds `suffix` to a name without one and asks before replacing
// a file: Qt's dialog does both for "клас", but a name with a dot of its own ("7.Б") gets no suffix
// from it, so there the suffix is added and the question asked here. Empty when the teacher went back.
QString chosenSaveName(QFileDialog& dialog, const QString& suffix);
