#pragma once
// What every path the update takes from outside must be, checked here
// without the core's own helpers: a relative Windows path that stays inside
// the program's folder and names a plain file or folder there. A fuzzer that
// finds anything else stops.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

inline char16_t AsciiUpper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

inline bool SameAscii(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) {
            return false;
        }
    }
    return true;
}

// The names Windows opens as a device whatever follows the first dot. COM0
// and LPT0 are not among them: Windows creates files of those names.
inline bool IsReservedDeviceName(std::u16string_view component) {
    std::u16string_view base = component.substr(0, component.find(u'.'));
    while (!base.empty() && base.back() == u' ') {
        base.remove_suffix(1);
    }
    for (const std::u16string_view device : {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"}) {
        if (SameAscii(base, device)) {
            return true;
        }
    }
    if (base.size() != 4 || !(SameAscii(base.substr(0, 3), u"COM") || SameAscii(base.substr(0, 3), u"LPT"))) {
        return false;
    }
    const char16_t digit = base[3];
    return (digit >= u'1' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' || digit == u'\u00B3';
}

inline bool IsPlainComponent(std::u16string_view component) {
    if (component.empty() || component == u"." || component == u".." || component.back() == u'.' ||
        component.back() == u' ') {
        return false;
    }
    for (const char16_t c : component) {
        if (c < 0x20 || std::u16string_view(u"<>:\"/\\|?*").find(c) != std::u16string_view::npos) {
            return false;
        }
    }
    return !IsReservedDeviceName(component);
}

// Relative, "\" between components, a folder ending with one "\"; no drive,
// root, share, stream, parent, or component Windows would read otherwise.
inline void CheckInsideFolder(std::u16string_view path) {
    if (path.empty() || path.front() == u'\\') {
        std::abort();
    }
    const std::u16string_view body = path.back() == u'\\' ? path.substr(0, path.size() - 1) : path;
    for (std::size_t start = 0; start <= body.size();) {
        const std::size_t end = std::min(body.size(), body.find(u'\\', start));
        if (!IsPlainComponent(body.substr(start, end - start))) {
            std::abort();
        }
        start = end + 1;
    }
}

}  // namespace fuzz
