#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

// What a shell shortcut (.lnk) says.
struct TLinkFileInfo {
    std::u16string Filename;  // the target
    std::u16string WorkDir;
    std::u16string Arguments;
    std::uint16_t Hotkey = 0;  // virtual key in the low byte, modifiers in the high byte
    std::int32_t ShowCmd = 0;
};

// Fills info from a shortcut; a path without the ".lnk" extension or a file
// that is no readable shortcut leaves info as it was.
void ReadLinkFile(std::u16string_view path, TLinkFileInfo& info);

// Writes a shortcut (replacing any file of that name); false when any step fails.
bool WriteLinkFile(std::u16string_view path, std::u16string_view target, std::u16string_view work_dir,
                   std::u16string_view arguments);

// The current user's Startup folder without a trailing separator; empty when
// the shell cannot name it.
std::u16string StartupFolder();

}  // namespace ui
