#include "win32/dpi.h"

namespace ui {

namespace {
template <typename F>
F SystemFunction(const char* name) {
    // Present from Windows 10 1607 on; looked up so older systems still start.
    return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}
}  // namespace

UINT DpiOf(HWND window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto get_dpi = SystemFunction<GetDpiForWindowFn>("GetDpiForWindow");
    UINT dpi = (get_dpi && window) ? get_dpi(window) : 0;
    if (dpi == 0) {
        const WindowDc screen(nullptr);
        dpi = static_cast<UINT>(::GetDeviceCaps(screen.Get(), LOGPIXELSY));
    }
    return dpi ? dpi : 96;
}

namespace {
// One of the system's fonts (a member of NONCLIENTMETRICSW) at the given DPI.
FontHandle CreateNonClientFont(UINT dpi, LOGFONTW NONCLIENTMETRICSW::*font) {
    using SpiForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
    static const auto spi_for_dpi = SystemFunction<SpiForDpiFn>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    BOOL ok = FALSE;
    if (spi_for_dpi) {
        ok = spi_for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
    }
    if (!ok) {
        ok = ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    }
    if (!ok) {
        return FontHandle();  // controls keep the system font
    }
    return FontHandle(::CreateFontIndirectW(&(metrics.*font)));
}
}  // namespace

FontHandle CreateMenuFont(UINT dpi) {
    return CreateNonClientFont(dpi, &NONCLIENTMETRICSW::lfMenuFont);
}

FontHandle CreateMessageFont(UINT dpi) {
    return CreateNonClientFont(dpi, &NONCLIENTMETRICSW::lfMessageFont);
}

}  // namespace ui
