// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of the network module (forms/networkmodule.h).
#include "classnetwork.h"
#include "networkmodule.h"

extern "C" Q_DECL_EXPORT QObject* STORYQUIZ_NETWORK_ENTRY()
{
    static_assert(std::is_same_v<decltype(&STORYQUIZ_NETWORK_ENTRY), NetworkModule::Entry>);
    return new TClassNetwork();
}
