// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests need to hold the program against the oracle: a family as the oracle's
// circuit takes it, a comparison to a relative tolerance, and a double with every digit for
// a failure's message.
#pragma once

#include "core/family.h"

#include <QByteArray>

#include <cmath>

namespace oracle {

// Whether the family's output takes every other oscillator cycle (3844/45).
inline bool halvedOutput(tamberlo::Family family)
{
    return family == tamberlo::Family::UC3844;
}

inline bool close(double actual, double expected, double relative)
{
    return std::abs(actual - expected) <= relative * std::abs(expected);
}

inline QByteArray digits(double value)
{
    return QByteArray::number(value, 'g', 17);
}

} // namespace oracle
