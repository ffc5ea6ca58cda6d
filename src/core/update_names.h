#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace core {

// The switches of the starts the update makes, built and read here only.
// The updater: kUpdateSwitch as the first parameter. It takes nothing else
// from its command line: what it installs comes from the signed version file
// it fetches itself.
inline constexpr std::u16string_view kUpdateSwitch = u"/update";
// The start after an update (any case): it waits for the instance that ran
// the update to end, and never stops another instance.
inline constexpr std::u16string_view kRestartSwitch = u"/restart";
// Opens the settings window (any parameter that begins so, any case).
inline constexpr std::u16string_view kOpenSettingsSwitch = u"/a";

// The updater's parameters: just the switch.
std::u16string UpdaterParameters();
// Whether a start is the updater's: its first parameter is exactly "/update"
// (case matters); whatever follows is ignored. params are the parameters
// after the program name.
bool IsUpdaterStart(std::span<const std::u16string> params);

// The parameters of the program's start after an update: its settings
// window shows, and it knows that the update started it.
std::u16string RestartParameters();
// Whether the update started this process (a parameter "/restart", any case).
bool IsUpdaterRestart(std::span<const std::u16string> params);
// Whether a parameter asks for the settings window.
bool OpensSettings(std::u16string_view param);

// The update's names for one program, made from its executable's path (its
// name spelled as on disk).
class UpdateNames {
public:
    explicit UpdateNames(std::u16string exe_path);

    const std::u16string& ExePath() const { return fExePath; }
    // No trailing separator ("C:" for a drive's root); empty for a bare name.
    std::u16string_view Folder() const;
    std::u16string_view ExeName() const;
    // Where the new executable waits for the swap: the name followed by "_".
    std::u16string NewExecutableName() const;
    // The batch that swaps it in, beside the executable.
    std::u16string BatchPath() const;
    // The program with the switch that opens its settings window.
    std::u16string Exe_Argument() const;

private:
    std::u16string fExePath;
};

}  // namespace core
