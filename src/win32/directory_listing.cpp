/*
 * Gathers the names from one wildcard search, without descending into subfolders.
 */
#include "win32/directory_listing.h"

#include <windows.h>

#include "core/path_text.h"
#include "win32/unique_handle.h"
#include "win32/wide.h"

namespace ui {

std::vector<std::u16string> NamesIn(const std::u16string& folder, const std::u16string& pattern) {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW entry{};
    const FindHandle search(::FindFirstFileW(W(core::JoinPath(folder, pattern)), &entry));
    if (!search) {
        return names;
    }
    // FindFirstFileW has already filled entry, so it is used before another is fetched. A search
    // that breaks off midway returns the names gathered so far.
    do {
        std::u16string name = U16(entry.cFileName);
        if (name != u"." && name != u"..") {
            names.push_back(std::move(name));
        }
    } while (::FindNextFileW(search.Get(), &entry));
    return names;
}

}  // namespace ui
