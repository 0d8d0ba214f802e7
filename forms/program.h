// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

class Tlogi;
class Ttest;
class Terror_v;
class Tsucc;

// The program's four windows, each created once and reachable through its global instance (logi, test,
// error_v, succ). They are created in the order login, test, failure, results, and destroyed in the
// reverse order. The login window can be created first on its own, so that it is on screen without
// waiting for the other three.
class TProgramWindows
{
public:
    TProgramWindows();
    ~TProgramWindows();
    TProgramWindows(const TProgramWindows&) = delete;
    TProgramWindows& operator=(const TProgramWindows&) = delete;

    void createLogin();
    void createOthers();
    void createAll();

private:
    // In creation order, so that the last created is destroyed first.
    std::unique_ptr<Tlogi> login;
    std::unique_ptr<Ttest> testWindow;
    std::unique_ptr<Terror_v> failure;
    std::unique_ptr<Tsucc> results;
};
