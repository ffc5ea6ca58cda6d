#pragma once

#include <string>

namespace ui {

// The system's own text for an error code, in the user's language.
std::u16string SystemErrorText(unsigned long code);

}  // namespace ui
