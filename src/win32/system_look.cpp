#include "win32/system_look.h"

#include <dwmapi.h>
#include <shellscalingapi.h>

#include <cwchar>

#include "core/window_corners.h"
#include "win32/trace.h"

namespace ui {

namespace {

// Not in every SDK's headers: the attribute and its values as the system defines them.
constexpr DWORD kCornerPreferenceAttribute = 33;  // DWMWA_WINDOW_CORNER_PREFERENCE

core::Rect ToRect(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// Called by EnumDisplayMonitors for each monitor, with the caller's vector passed through param.
// It returns TRUE even after a failure, because FALSE would end the enumeration and lose the
// remaining monitors.
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM param) {
    auto& monitors = *reinterpret_cast<std::vector<core::Monitor>*>(param);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!::GetMonitorInfoW(monitor, &info)) {
        TraceError(u"GetMonitorInfoW", ::GetLastError());
        return TRUE;
    }
    // 96 DPI is 100 % scaling, the fallback when the monitor's own value cannot be had. The
    // horizontal value alone is kept, as Windows reports both axes alike.
    UINT dpi_x = 96;
    UINT dpi_y = 96;
    if (FAILED(::GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y)) || dpi_x == 0) {
        dpi_x = 96;
    }
    monitors.push_back({ToRect(info.rcMonitor), ToRect(info.rcWork), dpi_x});
    return TRUE;
}

// The build as the kernel reports it: GetVersionEx answers what the
// manifest lets it, RtlGetVersion the truth.
std::uint32_t WindowsBuild() {
    using RtlGetVersionProc = LONG(WINAPI*)(OSVERSIONINFOW*);
    // ntdll is loaded in every process, so its handle is looked up without taking a reference that
    // would need releasing.
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    const auto get_version =
        ntdll ? reinterpret_cast<RtlGetVersionProc>(reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")))
              : nullptr;
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    // RtlGetVersion returns 0 on success. The build 0 given on failure compares as older than any
    // real one, so corners count as square.
    if (!get_version || get_version(&version) != 0) {
        return 0;
    }
    return version.dwBuildNumber;
}

}  // namespace

std::vector<core::Monitor> ReadMonitors() {
    std::vector<core::Monitor> monitors;
    if (!::EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&monitors))) {
        TraceError(u"EnumDisplayMonitors", ::GetLastError());
    }
    return monitors;
}

std::int32_t ReadSystemCornerRadius() {
    wchar_t forced[16] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"SOMBRIX_TEST_CORNER_RADIUS", forced, 16);
    if (length > 0 && length < 16) {
        return static_cast<std::int32_t>(std::wcstol(forced, nullptr, 10));
    }
    return core::SystemCornerRadiusAt96(WindowsBuild(), ::GetSystemMetrics(SM_REMOTESESSION) != 0);
}

bool ReadClientAreaAnimation() {
    BOOL on = TRUE;
    if (!::SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &on, 0)) {
        // If the setting cannot be read, animation counts as on.
        return true;
    }
    return on != FALSE;
}

bool ReadHighContrast() {
    HIGHCONTRASTW contrast{};
    // The structure's size must be filled in before the call, which uses it to recognise the
    // layout.
    contrast.cbSize = sizeof contrast;
    return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

bool ReadCloaked(HWND window) {
    DWORD cloaked = 0;
    // The attribute holds flags for why the window is cloaked; any of them counts.
    return SUCCEEDED(::DwmGetWindowAttribute(window, DWMWA_CLOAKED, &cloaked, sizeof cloaked)) && cloaked != 0;
}

std::optional<core::Rect> ReadVisibleFrame(HWND window) {
    RECT frame{};
    if (FAILED(::DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof frame)) ||
        frame.right <= frame.left || frame.bottom <= frame.top) {
        return std::nullopt;
    }
    return core::Rect{frame.left, frame.top, frame.right, frame.bottom};
}

std::optional<core::CornerPreference> ReadCornerPreference(HWND window) {
    DWORD preference = 0;
    if (FAILED(::DwmGetWindowAttribute(window, kCornerPreferenceAttribute, &preference, sizeof preference))) {
        return std::nullopt;
    }
    switch (preference) {
        case 1:
            return core::CornerPreference::DoNotRound;
        case 2:
            return core::CornerPreference::Round;
        case 3:
            return core::CornerPreference::RoundSmall;
        default:
            return core::CornerPreference::Default;
    }
}

bool ReadArranged(HWND window) {
    // user32 exports it from Windows 10 1903 on; looked up once, and a
    // system without it arranges nothing.
    using IsWindowArrangedProc = BOOL(WINAPI*)(HWND);
    static const auto is_window_arranged = [] {
        HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
        return user32 ? reinterpret_cast<IsWindowArrangedProc>(
                            reinterpret_cast<void*>(::GetProcAddress(user32, "IsWindowArranged")))
                      : nullptr;
    }();
    return is_window_arranged != nullptr && is_window_arranged(window) != FALSE;
}

}  // namespace ui
