#include "sombrix/startup_shortcut.h"

#include <windows.h>

#include "core/text_compare.h"
#include "win32/shell.h"
#include "win32/shell_link.h"
#include "win32/unique_handle.h"
#include "win32/wide.h"

namespace sombrix {

namespace {
struct FindTraits {
    using Handle = HANDLE;
    static Handle Empty() { return INVALID_HANDLE_VALUE; }
    static void Free(Handle h) { ::FindClose(h); }
};
using FindHandle = ui::UniqueHandle<FindTraits>;

std::u16string FolderOf(std::u16string_view path) {
    const size_t separator = path.find_last_of(u"\\/");
    return separator == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, separator + 1));
}
}  // namespace

std::u16string FindStartupLink(std::u16string_view program_path) {
    const std::u16string startup = ui::StartupFolder();
    if (startup.empty()) {
        return {};
    }
    const std::u16string folder = startup + u"\\";
    const std::u16string pattern = folder + u"*.lnk";
    WIN32_FIND_DATAW entry{};
    const FindHandle listing(::FindFirstFileW(ui::W(pattern), &entry));
    if (!listing) {
        return {};
    }
    do {
        const std::u16string path = folder + ui::U16(entry.cFileName);
        ui::TLinkFileInfo info;
        ui::ReadLinkFile(path, info);
        if (!info.Filename.empty() && core::StartsWithAsciiIgnoreCase(info.Filename, program_path)) {
            return path;
        }
    } while (::FindNextFileW(listing.Get(), &entry));
    return {};
}

bool DeleteStartupLink(std::u16string_view program_path) {
    const std::u16string link = FindStartupLink(program_path);
    return !link.empty() && ui::DeleteFileIfExists(link);
}

bool CreateStartupLink(std::u16string_view program_path, std::u16string_view title, std::u16string_view arguments) {
    const std::u16string startup = ui::StartupFolder();
    if (startup.empty()) {
        return false;
    }
    return ui::WriteLinkFile(startup + u"\\" + std::u16string(title) + u".lnk", program_path, FolderOf(program_path),
                             arguments);
}

}  // namespace sombrix
