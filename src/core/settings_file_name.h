#pragma once

#include <string_view>

namespace core {

// The user's settings file. A bare name, resolved against the current
// directory: whoever starts the program picks the settings through the
// working directory. In the program's own folder an update never replaces it.
inline constexpr std::u16string_view kSettingsFileName = u"property.ini";

}  // namespace core
