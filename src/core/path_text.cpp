#include "core/path_text.h"

namespace core {

namespace {
constexpr std::u16string_view kSeparators = u"\\/";
}

std::u16string_view FolderOf(std::u16string_view path) {
    const std::size_t separator = path.find_last_of(kSeparators);
    return separator == std::u16string_view::npos ? std::u16string_view() : path.substr(0, separator);
}

std::u16string_view FolderWithSeparatorOf(std::u16string_view path) {
    return path.substr(0, path.size() - FileNameOf(path).size());
}

std::u16string_view FileNameOf(std::u16string_view path) {
    const std::size_t separator = path.find_last_of(kSeparators);
    return separator == std::u16string_view::npos ? path : path.substr(separator + 1);
}

}  // namespace core
