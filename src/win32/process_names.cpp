#include "win32/process_names.h"

#include <windows.h>

#include <string_view>
#include <vector>

#include "win32/trace.h"
#include "win32/unique_handle.h"

namespace ui {

namespace {

// The file name: what follows the last backslash of the full path.
std::u16string FileNameOf(std::u16string_view path) {
    const std::size_t slash = path.find_last_of(u'\\');
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

// The full image path into buffer; its length, 0 when refused.
DWORD ImagePath(HANDLE process, std::vector<wchar_t>& buffer) {
    DWORD length = static_cast<DWORD>(buffer.size());
    return ::QueryFullProcessImageNameW(process, 0, buffer.data(), &length) ? length : 0;
}

}  // namespace

std::u16string SystemProcessNames::ExecutableName(std::uint32_t pid) {
    const KernelHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process) {
        // The system's own processes and protected ones refuse even this.
        TraceError(u"OpenProcess", ::GetLastError());
        return {};
    }
    std::vector<wchar_t> buffer(MAX_PATH);
    DWORD length = ImagePath(process.Get(), buffer);
    if (length == 0 && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        // A long path (\\?\ form): the longest there is.
        buffer.resize(32768);
        length = ImagePath(process.Get(), buffer);
    }
    if (length == 0) {
        TraceError(u"QueryFullProcessImageNameW", ::GetLastError());
        return {};
    }
    return FileNameOf(std::u16string_view(reinterpret_cast<const char16_t*>(buffer.data()), length));
}

}  // namespace ui
