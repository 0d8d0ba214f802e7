// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <memory>

// The windows' side of the classroom network (TClassNetwork) lives in a module of its own, which the
// program loads once its login window is on screen: Qt Network and the libraries it brings (Kerberos,
// libproxy) are then not loaded before the pupil sees a window. The program exports the four windows
// the module looks at.
namespace NetworkModule {

inline constexpr char FileName[] = "storyquiz-network";
// The module's one exported function, which starts the network.
#define STORYQUIZ_NETWORK_ENTRY storyquiz_start_class_network
inline constexpr char EntryName[] = QT_STRINGIFY(STORYQUIZ_NETWORK_ENTRY);
using Entry = QObject* (*)();

// The network started, to be destroyed before the windows; null when the module cannot be loaded,
// which the network's log says: the program then goes on with the class folder alone.
std::unique_ptr<QObject> start();

} // namespace NetworkModule
