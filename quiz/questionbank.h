// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>

// One quiz item: the question with its number, three options in screen order (А, Б, В) and the
// position (1 … 3) of the correct one.
struct TQuestion {
    QString text;
    std::array<QString, 3> options;
    int correct = 0;
};

// The twelve fixed questions about the story, numbered 1 … 12.
class TQuestionBank
{
public:
    static constexpr int Size = 12;

    void fill();
    int count() const { return Size; }
    const TQuestion& question(int n) const;

private:
    std::array<TQuestion, Size> items{};
};
