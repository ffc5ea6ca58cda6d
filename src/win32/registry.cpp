/*
 * Reads registry values through a key handle that lives for one call. A read opens the key with
 * query access alone, asks for the value and lets the handle close on return; a failure at either
 * step gives an empty result and no trace.
 */
#include "win32/registry.h"

#include <string>

#include "win32/wide.h"

namespace ui {

RegistryKey OpenRegistryKeyForReading(HKEY root, std::u16string_view subkey) {
    const std::u16string path(subkey);
    HKEY key = nullptr;
    if (::RegOpenKeyExW(root, W(path), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return RegistryKey();
    }
    return RegistryKey(key);
}

std::optional<std::uint32_t> ReadRegistryDword(HKEY root, std::u16string_view subkey, std::u16string_view value) {
    const RegistryKey key = OpenRegistryKeyForReading(root, subkey);
    if (!key) {
        return std::nullopt;
    }
    const std::u16string name(value);
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof data;
    // The call reports the stored type and size, and both are checked: four bytes of REG_BINARY
    // would also fit into data and succeed.
    if (::RegQueryValueExW(key.Get(), W(name), nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof data) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(data);
}

std::optional<std::uint32_t> ReadDwmColorizationColor() {
    return ReadRegistryDword(HKEY_CURRENT_USER, u"Software\\Microsoft\\Windows\\DWM", u"ColorizationColor");
}

}  // namespace ui
