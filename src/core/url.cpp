#include "core/url.h"

#include <algorithm>

namespace core {

namespace {

constexpr char16_t LowerAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

constexpr bool IsAsciiLetter(char16_t c) {
    return LowerAscii(c) >= u'a' && LowerAscii(c) <= u'z';
}

constexpr bool IsSchemeChar(char16_t c) {
    return IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

// The length of url's scheme, or 0 when url does not start with one
// ("//host/x", "/x" and "x" have none).
std::u16string_view::size_type SchemeLength(std::u16string_view url) {
    const auto colon = url.find(u':');
    if (colon == std::u16string_view::npos || colon == 0 || !IsAsciiLetter(url[0])) {
        return 0;
    }
    for (std::u16string_view::size_type i = 1; i < colon; ++i) {
        if (!IsSchemeChar(url[i])) {
            return 0;
        }
    }
    return colon;
}

bool SchemeIs(std::u16string_view url, std::u16string_view lower_scheme) {
    if (SchemeLength(url) != lower_scheme.size()) {
        return false;
    }
    for (std::u16string_view::size_type i = 0; i < lower_scheme.size(); ++i) {
        if (LowerAscii(url[i]) != lower_scheme[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool RedirectAllowed(std::u16string_view from, std::u16string_view to) {
    if (SchemeIs(to, u"https")) {
        return true;
    }
    // Plain http only when the request did not start out encrypted.
    return SchemeIs(to, u"http") && !SchemeIs(from, u"https");
}

std::u16string SignatureURLOf(std::u16string_view url) {
    const std::size_t path_end = std::min(url.find_first_of(u"?#"), url.size());
    std::u16string result(url.substr(0, path_end));
    result += u".sig";
    result += url.substr(path_end);
    return result;
}

}  // namespace core
