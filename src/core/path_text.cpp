/*
 * Splits and joins path text by looking at its characters alone, without asking the file system.
 * The splitting functions return views into the caller's text, so that text must outlive them;
 * JoinPath and DosPathOfModule return strings of their own.
 */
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
    // Dropping as many characters as the file name has keeps the separator: "C:\a\b.exe" has 10,
    // the name 5, which leaves "C:\a\".
    return path.substr(0, path.size() - FileNameOf(path).size());
}

std::u16string_view FileNameOf(std::u16string_view path) {
    const std::size_t separator = path.find_last_of(kSeparators);
    return separator == std::u16string_view::npos ? path : path.substr(separator + 1);
}

std::u16string JoinPath(std::u16string_view folder, std::u16string_view name) {
    std::u16string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    path += u'\\';
    path.append(name);
    return path;
}

std::u16string DosPathOfModule(std::u16string_view path) {
    // The share prefixes come first: "\\?\UNC\srv\x" also starts with "\\?\" and would otherwise
    // end up as "UNC\srv\x".
    for (const std::u16string_view share : {u"\\\\?\\UNC\\", u"UNC\\"}) {
        if (path.starts_with(share)) {
            return u"\\\\" + std::u16string(path.substr(share.size()));
        }
    }
    constexpr std::u16string_view kLong = u"\\\\?\\";
    if (path.starts_with(kLong)) {
        return std::u16string(path.substr(kLong.size()));
    }
    return std::u16string(path);
}

}  // namespace core
