// SPDX-License-Identifier: GPL-3.0-or-later
#include "guard.h"

#include "dialogs.h"

namespace Guard {

// Messages are carried as UTF-8, so a Ukrainian one arrives whole.
void showError(const std::exception& error)
{
    Dialogs::error(QString::fromUtf8(error.what()));
}

void showUnknownError()
{
    Dialogs::error(QString());
}

} // namespace Guard
