// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <QApplication>
#include <QFontDatabase>

#include <utility>

void installDesignFaces()
{
    // The windows are laid out in pixels for these faces; map them to metric-compatible free fonts.
    const std::pair<QString, QString> twins[] = {
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("Calibri"), QStringLiteral("Carlito")},
    };
    for (const auto& [face, twin] : twins) {
#ifdef Q_OS_WIN
        // Windows has the faces themselves; Wine draws none of them.
        if (QFontDatabase::hasFamily(face))
            continue;
#endif
        QFont::insertSubstitution(face, twin);
    }
    // The windows' own default face, so that no other face is loaded just for the controls' first layout.
    QApplication::setFont(designFont(QStringLiteral("MS Sans Serif"), 11));
}

int msSansSerifStretch()
{
    return QFont::substitute(QStringLiteral("MS Sans Serif")) == QLatin1String("MS Sans Serif")
               ? int(QFont::Unstretched)
               : 92;
}
