#pragma once

#include <string>
#include <string_view>

namespace core {

// A redirect's Location made absolute against the URL that sent it: an
// absolute URL stays, "//host/..." takes the base's scheme, "/path" its
// origin, anything else the folder of its path.
std::u16string ResolveLocation(std::u16string_view base, std::u16string_view location);

}  // namespace core
