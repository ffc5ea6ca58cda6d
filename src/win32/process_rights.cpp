#include "win32/process_rights.h"

#include <windows.h>

#include <vector>

#include "win32/trace.h"
#include "win32/unique_handle.h"
#include "win32/wide.h"

namespace ui {

namespace {

KernelHandle ProcessToken() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
        TraceError(u"OpenProcessToken", ::GetLastError());
        return KernelHandle();
    }
    return KernelHandle(token);
}

// The token the system keeps for the user's normal rights; an impersonation
// token at identification level, which is all that an access check needs.
KernelHandle LinkedToken() {
    const KernelHandle token = ProcessToken();
    TOKEN_LINKED_TOKEN linked{};
    DWORD size = 0;
    if (!token || !::GetTokenInformation(token.Get(), TokenLinkedToken, &linked, sizeof linked, &size)) {
        // No split token (UAC off, or a standard user's own token).
        TraceError(u"GetTokenInformation TokenLinkedToken", ::GetLastError());
        return KernelHandle();
    }
    return KernelHandle(linked.LinkedToken);
}

}  // namespace

SystemProcessRights::SystemProcessRights() {
    const KernelHandle token = ProcessToken();
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (token && ::GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof elevation, &size)) {
        fElevated = elevation.TokenIsElevated != 0;
    } else if (token) {
        // Read as not elevated: the program then does what it always did.
        TraceError(u"GetTokenInformation TokenElevation", ::GetLastError());
    }
}

std::optional<bool> UserMayAddFileIn(const std::u16string& folder) {
    const KernelHandle user = LinkedToken();
    if (!user) {
        return std::nullopt;
    }
    // The label too: the check then sees the integrity level as well.
    constexpr SECURITY_INFORMATION parts = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION |
                                           DACL_SECURITY_INFORMATION | LABEL_SECURITY_INFORMATION;
    DWORD size = 0;
    ::GetFileSecurityW(W(folder), parts, nullptr, 0, &size);
    if (size == 0) {
        TraceError(u"GetFileSecurityW " + folder, ::GetLastError());
        return std::nullopt;
    }
    std::vector<unsigned char> descriptor(size);
    if (!::GetFileSecurityW(W(folder), parts, descriptor.data(), size, &size)) {
        TraceError(u"GetFileSecurityW " + folder, ::GetLastError());
        return std::nullopt;
    }
    GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
    PRIVILEGE_SET privileges{};
    DWORD privileges_size = sizeof privileges;
    DWORD granted = 0;
    BOOL allowed = FALSE;
    if (!::AccessCheck(descriptor.data(), user.Get(), FILE_ADD_FILE, &mapping, &privileges, &privileges_size, &granted,
                       &allowed)) {
        TraceError(u"AccessCheck " + folder, ::GetLastError());
        return std::nullopt;
    }
    return allowed != FALSE;
}

}  // namespace ui
