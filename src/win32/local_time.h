#pragma once

#include <string>

namespace ui {

enum class LocalTimePart { ShortDate, Time };

// The current local date or time as the user's locale writes it; empty when
// the system cannot format it.
std::u16string FormatLocalTime(LocalTimePart part);

}  // namespace ui
