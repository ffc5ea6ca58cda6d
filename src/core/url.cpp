#include "core/url.h"

namespace core {

std::u16string ResolveLocation(std::u16string_view base, std::u16string_view location) {
    if (location.starts_with(u"http://") || location.starts_with(u"https://")) {
        return std::u16string(location);
    }
    const size_t scheme_end = base.find(u"://");
    if (scheme_end == std::u16string_view::npos) {
        return std::u16string(location);
    }
    const size_t path_start = base.find(u'/', scheme_end + 3);
    const std::u16string_view origin = base.substr(0, path_start);
    if (location.starts_with(u"//")) {
        return std::u16string(base.substr(0, scheme_end + 1)) + std::u16string(location);
    }
    if (location.starts_with(u"/")) {
        return std::u16string(origin) + std::u16string(location);
    }
    // Relative to the folder of the base's path (its query left out).
    std::u16string_view path = path_start == std::u16string_view::npos ? u"/" : base.substr(path_start);
    path = path.substr(0, path.find_first_of(u"?#"));
    return std::u16string(origin) + std::u16string(path.substr(0, path.rfind(u'/') + 1)) + std::u16string(location);
}

}  // namespace core
