// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <QApplication>

void installDesignFaces()
{
    // The windows are laid out in pixels for these faces; map them to metric-compatible free fonts.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Calibri"), QStringLiteral("Carlito"));
    // The windows' own default face, so that no other face is loaded just for the controls' first layout.
    QApplication::setFont(designFont(QStringLiteral("MS Sans Serif"), 11));
}
