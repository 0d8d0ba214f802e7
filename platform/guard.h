// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <concepts>
#include <exception>

// Every event handler and timer tick of the windows is entered through guarded(): an error it raises is
// shown in the error box right there and the program goes on. No exception ever unwinds through Qt's
// own frames, which do not support it (a button, for one, would be left pressed).
namespace Guard {
void showError(const std::exception& error);
void showUnknownError();
} // namespace Guard

template <std::invocable F>
void guarded(F&& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& error) {
        Guard::showError(error);
    } catch (...) {
        Guard::showUnknownError();
    }
}

// As guarded(), telling whether `step` ran to its end; for the steps of start-up, after which the
// program ends if one failed.
template <std::invocable F>
bool completed(F&& step) noexcept
{
    bool done = false;
    guarded([&] {
        step();
        done = true;
    });
    return done;
}

// A slot for connect(): runs the window's handler `member` through guarded(), whatever the signal
// carries.
template <class Form>
auto handler(Form* form, void (Form::*member)())
{
    return [form, member](auto&&...) { guarded([form, member] { (form->*member)(); }); };
}
