#include "win32/color_dialog.h"

#include <commdlg.h>

#include <algorithm>

#include "win32/unique_handle.h"

namespace ui {

namespace {
using ChooseColorFn = BOOL(WINAPI*)(CHOOSECOLORW*);

// The chooser lives in comdlg32, which nothing else of ours needs; it is
// loaded from the system folder on first use (never from the program's own
// folder, where downloads land) and kept for the run.
ChooseColorFn ChooseColorFunction() {
    static const ModuleHandle module(
        ::LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    static const auto function =
        module
            ? reinterpret_cast<ChooseColorFn>(reinterpret_cast<void*>(::GetProcAddress(module.Get(), "ChooseColorW")))
            : nullptr;
    return function;
}

std::array<COLORREF, 16>& SessionCustomColors() {
    static std::array<COLORREF, 16> colors = [] {
        std::array<COLORREF, 16> white;
        white.fill(RGB(255, 255, 255));
        return white;
    }();
    return colors;
}
}  // namespace

std::optional<std::uint32_t> ColorDialog::Execute(HWND owner, std::uint32_t initial) const {
    const ChooseColorFn choose = ChooseColorFunction();
    if (!choose) {
        return std::nullopt;
    }
    CHOOSECOLORW chooser{};
    chooser.lStructSize = sizeof chooser;
    chooser.hwndOwner = owner ? ::GetAncestor(owner, GA_ROOT) : nullptr;  // a page passes itself
    chooser.rgbResult = static_cast<COLORREF>(initial & 0x00FFFFFF);
    chooser.lpCustColors = SessionCustomColors().data();
    chooser.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!choose(&chooser)) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(chooser.rgbResult & 0x00FFFFFF);
}

std::array<std::uint32_t, 16> ColorDialog::CustomColors() {
    std::array<std::uint32_t, 16> out{};
    std::copy(SessionCustomColors().begin(), SessionCustomColors().end(), out.begin());
    return out;
}

}  // namespace ui
