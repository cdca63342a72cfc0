// SPDX-License-Identifier: GPL-3.0-or-later
// The notations of figures in words, the same in every locale and in both front ends, beside
// formatEngineering() (core/quantity.h).
#pragma once

#include "core/quantity.h"

#include <string>

namespace tamberlo {

// A limit or a setting with trailing zeros dropped: "500 kHz", "8.3 mA", "1 pF", "1 F"; four
// significant digits, or `digits`.
std::string conciseText(double value, Unit unit);
std::string conciseText(double value, Unit unit, int digits);

// The shortest decimal that reads back as the same double: "99.99999", "1e-60".
std::string shortestDecimal(double value);

// A voltage of the model: "3.8 V".
std::string voltsText(double volts);

} // namespace tamberlo
