/*
 * Keeps the program's shortcut in the Startup folder, recognised by the target it points to and
 * not by its file name. A shortcut renamed by the user is therefore still found, and deleting goes
 * through the same search.
 */
#include "sombrix/startup_shortcut.h"

#include "core/path_text.h"
#include "core/text_compare.h"
#include "win32/directory_listing.h"
#include "win32/shell.h"
#include "win32/shell_link.h"

namespace sombrix {

std::u16string FindStartupLink(std::u16string_view program_path) {
    const std::u16string startup = ui::StartupFolder();
    if (startup.empty()) {
        return {};
    }
    for (const std::u16string& name : ui::NamesIn(startup, u"*.lnk")) {
        const std::u16string path = core::JoinPath(startup, name);
        // Made anew for each shortcut, so a target read from one is not matched again for the
        // next.
        ui::TLinkFileInfo info;
        ui::ReadLinkFile(path, info);
        if (!info.Filename.empty() && core::StartsWithAsciiIgnoreCase(info.Filename, program_path)) {
            return path;
        }
    }
    return {};
}

bool DeleteStartupLink(std::u16string_view program_path) {
    const std::u16string link = FindStartupLink(program_path);
    // Without a match nothing is deleted and the result is false. One call removes one shortcut,
    // the first found.
    return !link.empty() && ui::DeleteFileIfExists(link);
}

bool CreateStartupLink(std::u16string_view program_path, std::u16string_view title, std::u16string_view arguments) {
    const std::u16string startup = ui::StartupFolder();
    if (startup.empty()) {
        return false;
    }
    return ui::WriteLinkFile(core::JoinPath(startup, std::u16string(title) + u".lnk"), program_path,
                             std::u16string(core::FolderWithSeparatorOf(program_path)), arguments);
}

}  // namespace sombrix
