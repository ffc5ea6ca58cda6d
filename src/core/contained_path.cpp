#include "core/contained_path.h"

#include <algorithm>

#include "core/path_text.h"
#include "core/text_compare.h"

namespace core {

namespace {
// "\\?\UNC\server\share" and "\\server\share" name the same place.
std::u16string Plain(std::u16string_view path) {
    std::u16string plain;
    if (path.starts_with(u"\\\\?\\UNC\\")) {
        plain = u"\\\\" + std::u16string(path.substr(8));
    } else {
        plain = std::u16string(path.starts_with(u"\\\\?\\") ? path.substr(4) : path);
    }
    while (plain.size() > 1 && (plain.back() == u'\\' || plain.back() == u'/')) {
        plain.pop_back();
    }
    std::replace(plain.begin(), plain.end(), u'/', u'\\');
    return plain;
}
}  // namespace

bool PathLiesInside(std::u16string_view path, std::u16string_view folder) {
    const std::u16string p = Plain(path);
    const std::u16string f = Plain(folder);
    if (f.empty() || p.size() < f.size() ||
        CompareTextOrdinalIgnoreCase(std::u16string_view(p).substr(0, f.size()), f) != 0) {
        return false;
    }
    return p.size() == f.size() || p[f.size()] == u'\\' || f.back() == u'\\';
}

TargetCheck CheckTarget(std::u16string_view root, std::u16string_view root_final, std::u16string_view relative,
                        const PathStepLookup& step_of) {
    std::u16string path(root);
    for (std::size_t start = 0; start < relative.size();) {
        const std::size_t end = std::min(relative.find(u'\\', start), relative.size());
        if (end > start) {
            path = JoinPath(path, relative.substr(start, end - start));
            const PathStep step = step_of(path);
            if (!step.Exists) {
                break;
            }
            if (step.ReparsePoint) {
                return {TargetReach::ThroughLink, path};
            }
            if (!PathLiesInside(step.FinalPath, root_final)) {
                return {TargetReach::Outside, path};
            }
        }
        start = end + 1;
    }
    return {};
}

}  // namespace core
