#include "sombrix/settings_location.h"

#include <windows.h>
#include <shlobj.h>

#include <iterator>
#include <optional>
#include <utility>

#include "core/path_text.h"
#include "core/settings_file.h"
#include "core/settings_place.h"
#include "win32/file_io.h"
#include "win32/file_writer.h"
#include "win32/process_rights.h"
#include "win32/unique_handle.h"
#include "win32/wide.h"

namespace sombrix {

namespace {

constexpr char16_t kAppDataFolderName[] = u"Sombrix";

// Whether the file can be made here, found out by making it: only the file
// system knows what this user may create. It is made for the question alone
// and the system removes it when the handle closes, even if the process dies
// first, so nothing is left behind.
bool ProbeCreate(const std::u16string& name) {
    const ui::FileHandle probe(::CreateFileW(ui::W(name), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                             FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return static_cast<bool>(probe);
}

// The user's roaming application-data folder, empty when none can be named.
// %APPDATA% is asked first and the shell only without it: the shell reads
// the profile, not the variable (Wine's answer stays the same whatever the
// variable holds), so a session that points %APPDATA% elsewhere is followed
// only this way.
std::u16string AppDataFolder() {
    wchar_t path[MAX_PATH * 2] = {};
    const DWORD n = ::GetEnvironmentVariableW(L"APPDATA", path, static_cast<DWORD>(std::size(path)));
    std::u16string folder;
    if (n > 0 && n < std::size(path)) {
        folder = ui::U16(path, n);
    } else if (SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path))) {
        folder = ui::U16(path);
    }
    while (!folder.empty() && (folder.back() == u'\\' || folder.back() == u'/')) {
        folder.pop_back();
    }
    return folder;
}

// The current directory, for the settings file named there.
class CurrentDirectoryFacts : public core::SettingsFolderFacts {
public:
    explicit CurrentDirectoryFacts(std::u16string name) : fName(std::move(name)) {}
    bool FileExists() const override { return ui::FileExists(fName); }
    bool CanCreate() const override { return ProbeCreate(fName); }
    std::optional<bool> UserCanCreate() const override { return ui::UserMayAddFileIn(ui::FullPathOf(u".")); }

private:
    std::u16string fName;
};

}  // namespace

std::u16string ChooseSettingsFile() {
    const std::u16string name(core::kSettingsFileName);
    const ui::SystemProcessRights rights;
    if (core::ChooseSettingsPlace(rights, CurrentDirectoryFacts(name)) == core::SettingsPlace::CurrentDirectory) {
        return ui::FullPathOf(name);
    }
    const std::u16string folder = AppDataFolder();
    if (folder.empty()) {
        // Nowhere else to go: the save names the file it could not write.
        return ui::FullPathOf(name);
    }
    return ui::FullPathOf(core::JoinPath(core::JoinPath(folder, kAppDataFolderName), name));
}

}  // namespace sombrix
