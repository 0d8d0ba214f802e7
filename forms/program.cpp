// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"

#include "Er_v.h"
#include "Login.h"
#include "Main.h"
#include "Succesful.h"

// Owns the four windows and keeps each global pointer in step with its owner.
TProgramWindows::TProgramWindows() = default;

TProgramWindows::~TProgramWindows()
{
    // Reset before clearing the global, so a window's destructor still finds itself and the
    // windows created earlier.
    results.reset();
    succ = nullptr;
    failure.reset();
    error_v = nullptr;
    testWindow.reset();
    test = nullptr;
    login.reset();
    logi = nullptr;
}

void TProgramWindows::createLogin()
{
    login = std::make_unique<Tlogi>();
    logi = login.get();
}

void TProgramWindows::createOthers()
{
    testWindow = std::make_unique<Ttest>();
    // Set before the next window is made; should that throw, the destructor still clears this one.
    test = testWindow.get();
    failure = std::make_unique<Terror_v>();
    error_v = failure.get();
    results = std::make_unique<Tsucc>();
    succ = results.get();
}

void TProgramWindows::createAll()
{
    createLogin();
    createOthers();
}
