// SPDX-License-Identifier: GPL-3.0-or-later
#include "palette.h"

namespace Palette {

// Builds one fixed light palette from a table of roles and colours, taking nothing from the
// desktop's own scheme. The table is first written to every colour group alike, and the disabled
// texts are then greyed over it.
QPalette design()
{
    // Windows' light system colours (clBtnFace, clWindowText, clGrayText, …).
    const QColor grayText{0x6d, 0x6d, 0x6d};
    const struct {
        QPalette::ColorRole role;
        QColor color;
    } roles[] = {
        {QPalette::Window, btnFace},
        {QPalette::WindowText, black},
        {QPalette::Base, white},
        {QPalette::AlternateBase, btnFace},
        {QPalette::Text, black},
        {QPalette::Button, btnFace},
        {QPalette::ButtonText, black},
        {QPalette::BrightText, white},
        {QPalette::Light, white},
        {QPalette::Midlight, QColor(0xe3, 0xe3, 0xe3)},
        {QPalette::Mid, QColor(0xa0, 0xa0, 0xa0)},
        {QPalette::Dark, QColor(0xa0, 0xa0, 0xa0)},
        {QPalette::Shadow, QColor(0x69, 0x69, 0x69)},
        {QPalette::Highlight, QColor(0x00, 0x78, 0xd7)},
        {QPalette::HighlightedText, white},
        {QPalette::Link, blue},
        {QPalette::LinkVisited, QColor(0x80, 0x00, 0x80)},
        {QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1)},
        {QPalette::ToolTipText, black},
        {QPalette::PlaceholderText, grayText},
    };
    QPalette palette;
    // Disabled gets the whole table too, so a disabled control keeps the same light backgrounds as
    // an enabled one.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const auto& [role, color] : roles)
            palette.setColor(group, role, color);
    // Has to come after the loop above, which has just set these three disabled roles to black; in
    // the other order the grey would be lost and disabled text would look enabled.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, grayText);
    return palette;
}

} // namespace Palette
