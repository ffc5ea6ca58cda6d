#pragma once

#include <string>
#include <string_view>

namespace core {

// Whether a redirect from the absolute URL `from` may be followed to the
// absolute URL `to`: only to http or https (any letter case), and never from
// https down to plain http. A URL without a scheme is refused: resolve first.
bool RedirectAllowed(std::u16string_view from, std::u16string_view to);

// Where a file's detached signature lies: ".sig" after the file's name,
// before any query or fragment.
std::u16string SignatureURLOf(std::u16string_view url);

}  // namespace core
