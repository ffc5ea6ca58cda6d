#include "sombrix/settings_store.h"

#include "core/settings_file.h"
#include "win32/file_io.h"
#include "win32/file_writer.h"
#include "win32/system_error.h"

namespace sombrix {

void LoadSettings(core::ShadowSettings& settings) {
    if (const auto image = ui::ReadWholeFile(std::u16string(core::kSettingsFileName))) {
        core::DecodeSettings(*image, settings);
    }
}

std::optional<std::u16string> SaveSettings(const core::ShadowSettings& settings) {
    const std::u16string name(core::kSettingsFileName);
    const auto image = core::EncodeSettings(settings);
    // Written beside the old file and swapped in whole: a full disk half-way
    // must not cost the user the settings they have.
    ui::ReplacingFileWriter file(name);
    if (file.Write(image) && file.Commit()) {
        return std::nullopt;
    }
    return u"ファイル \"" + ui::FullPathOf(name) + u"\" を作成できません。\r\n" + ui::SystemErrorText(file.Error());
}

}  // namespace sombrix
