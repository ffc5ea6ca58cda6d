#include "win32/version_info.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "core/path_text.h"
#include "win32/trace.h"
#include "win32/wide.h"

namespace ui {

std::u16string ExecutablePath() {
    std::u16string path(MAX_PATH, u'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, W(path.data()), static_cast<DWORD>(path.size()));
        if (length == 0) {
            TraceError(u"GetModuleFileNameW", ::GetLastError());
            return {};
        }
        // When the buffer is too small, the call fills it and returns its full size, so only a
        // smaller length proves that the path fitted. With 260 characters, an answer of 260 leads
        // to another round with 520.
        if (length < path.size()) {
            path.resize(length);
            return core::DosPathOfModule(path);
        }
        path.resize(path.size() * 2);  // a long path: try a bigger buffer
    }
}

std::u16string GetVersionInfoValue(std::u16string_view path, std::u16string_view key) {
    const std::u16string file(path);
    DWORD ignored = 0;
    // An empty answer reads as "no version" (a new executable without one
    // fails the update): the trace keeps the system's reason.
    const DWORD size = ::GetFileVersionInfoSizeW(W(file), &ignored);
    if (size == 0) {
        const unsigned long error = ::GetLastError();
        TraceError(u"GetFileVersionInfoSizeW " + file, error);
        return {};
    }
    std::vector<std::uint8_t> block(size);
    if (!::GetFileVersionInfoW(W(file), 0, size, block.data())) {
        const unsigned long error = ::GetLastError();
        TraceError(u"GetFileVersionInfoW " + file, error);
        return {};
    }
    struct Translation {
        WORD Language;
        WORD CodePage;
    };
    Translation* translations = nullptr;
    UINT length = 0;
    // For this query length counts bytes. Fewer than the four of one language and code page pair
    // means there is no first translation to read.
    if (!::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations),
                          &length) ||
        length < sizeof(Translation)) {
        return {};
    }
    wchar_t prefix[64];
    // Language 0x0409 with code page 0x04B0 gives \StringFileInfo\040904b0\, to which the key is
    // added.
    std::swprintf(prefix, 64, L"\\StringFileInfo\\%04x%04x\\", translations[0].Language, translations[0].CodePage);
    const std::u16string sub_block = U16(prefix) + std::u16string(key);
    wchar_t* value = nullptr;
    if (!::VerQueryValueW(block.data(), W(sub_block), reinterpret_cast<void**>(&value), &length) || !value) {
        return {};
    }
    // length counts characters, the NUL included when there is one.
    std::u16string text = U16(value, length);
    if (const auto nul = text.find(u'\0'); nul != std::u16string::npos) {
        text.resize(nul);
    }
    return text;
}

std::u16string GetFileVersion(std::u16string_view path) {
    return GetVersionInfoValue(path, u"FileVersion");
}

std::u16string DecodeAnsi(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return {};
    }
    const auto* data = reinterpret_cast<const char*>(bytes.data());
    const int count = static_cast<int>(bytes.size());
    // Without an output buffer the call only counts the UTF-16 units needed. Because count is
    // given explicitly, no terminating NUL is included.
    const int length = ::MultiByteToWideChar(CP_ACP, 0, data, count, nullptr, 0);
    std::u16string text(static_cast<size_t>(std::max(length, 0)), u'\0');
    ::MultiByteToWideChar(CP_ACP, 0, data, count, W(text.data()), length);
    return text;
}

}  // namespace ui
