#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>

namespace ui {

// The system's colour chooser, fully open (basic colours, the spectrum and
// the red / green / blue fields). Colours are colour references (red in bits
// 0-7, blue in bits 16-23). The sixteen custom colours the user mixes are kept
// for the rest of the run and shared by every ColorDialog.
class ColorDialog {
public:
    // Modal over owner's form, starting at initial; the chosen colour, or
    // nothing when the user cancels (or the chooser cannot be shown).
    std::optional<std::uint32_t> Execute(HWND owner, std::uint32_t initial) const;

    static std::array<std::uint32_t, 16> CustomColors();
};

}  // namespace ui
