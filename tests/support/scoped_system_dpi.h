#pragma once

#include <windows.h>

namespace testsupport {

// The DPI that programs started from now on take (Wine reads LogPixels when
// a process starts), put back as it was at the end.
class ScopedSystemDpi {
public:
    explicit ScopedSystemDpi(DWORD dpi) {
        DWORD size = sizeof fOld;
        if (::RegGetValueW(HKEY_CURRENT_USER, kKey, L"LogPixels", RRF_RT_REG_DWORD, nullptr, &fOld, &size) !=
            ERROR_SUCCESS) {
            fOld = 0;
        }
        Set(dpi);
    }
    ~ScopedSystemDpi() {
        if (fOld != 0) {
            Set(fOld);
        } else {
            ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"LogPixels");
        }
    }
    ScopedSystemDpi(const ScopedSystemDpi&) = delete;
    ScopedSystemDpi& operator=(const ScopedSystemDpi&) = delete;

private:
    static constexpr const wchar_t* kKey = L"Control Panel\\Desktop";
    static void Set(DWORD dpi) {
        ::RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"LogPixels", REG_DWORD, &dpi, sizeof dpi);
    }
    DWORD fOld = 0;
};

}  // namespace testsupport
