#include "core/settings_place.h"

namespace core {

SettingsPlace ChooseSettingsPlace(const ProcessRights& rights, const SettingsFolderFacts& folder) {
    if (folder.FileExists()) {
        return SettingsPlace::CurrentDirectory;
    }
    // An administrator may write where the user may not (Program Files): the
    // file must also be one that the user's own runs can save again. The
    // probe still runs, since rights alone do not see a read-only disk.
    if (rights.Elevated() && folder.UserCanCreate() != true) {
        return SettingsPlace::UserAppData;
    }
    return folder.CanCreate() ? SettingsPlace::CurrentDirectory : SettingsPlace::UserAppData;
}

}  // namespace core
