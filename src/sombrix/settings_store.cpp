#include "sombrix/settings_store.h"

#include "core/path_text.h"
#include "core/settings_file.h"
#include "core/text_format.h"
#include "sombrix/settings_location.h"
#include "win32/file_io.h"
#include "win32/file_writer.h"
#include "win32/system_error.h"

namespace sombrix {

std::u16string LoadSettings(core::ShadowSettings& settings) {
    std::u16string path = ChooseSettingsFile();
    if (const auto image = ui::ReadWholeFile(path)) {
        core::DecodeSettings(*image, settings);
    }
    return path;
}

std::optional<std::u16string> SaveSettings(const std::u16string& path, const core::ShadowSettings& settings) {
    const auto image = core::EncodeSettings(settings);
    // The first save to %APPDATA% finds no Sombrix folder there. A folder
    // that cannot be made shows as the file that cannot be written.
    ui::CreateFolders(std::u16string(core::FolderOf(path)));
    // Written beside the old file and swapped in whole: a full disk half-way
    // must not cost the user the settings they have.
    ui::ReplacingFileWriter file(path);
    if (file.Write(image) && file.Commit()) {
        return std::nullopt;
    }
    return core::FormatText(core::TextId::SettingsFileNotWritten, path, ui::SystemErrorText(file.Error()));
}

}  // namespace sombrix
