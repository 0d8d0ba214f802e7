// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

// A failure the user is told about in the error box; the message is shown exactly as it is carried.
class TQuizError : public std::runtime_error
{
public:
    explicit TQuizError(const QString& message) : std::runtime_error(message.toStdString()), text(message) {}
    QString message() const { return text; }

private:
    QString text;
};
