#include "win32/owner_only_folder.h"

#include <windows.h>

#include <sddl.h>

#include <vector>

#include "core/number_text.h"
#include "core/path_text.h"
#include "win32/trace.h"
#include "win32/unique_handle.h"
#include "win32/wide.h"

namespace ui {

namespace {
struct LocalTraits {
    using Handle = void*;
    static Handle Empty() { return nullptr; }
    static void Free(Handle h) { ::LocalFree(h); }
};
using LocalMemory = UniqueHandle<LocalTraits>;

// The SID that objects this process makes get as their owner: the user, or
// the administrators' group for an elevated administrator.
std::u16string OwnerSidText() {
    HANDLE raw = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw)) {
        TraceError(u"OpenProcessToken", ::GetLastError());
        return {};
    }
    const KernelHandle token(raw);
    DWORD size = 0;
    ::GetTokenInformation(token.Get(), TokenOwner, nullptr, 0, &size);
    std::vector<unsigned char> owner(size);
    wchar_t* text = nullptr;
    if (size == 0 || !::GetTokenInformation(token.Get(), TokenOwner, owner.data(), size, &size) ||
        !::ConvertSidToStringSidW(reinterpret_cast<TOKEN_OWNER*>(owner.data())->Owner, &text)) {
        TraceError(u"GetTokenInformation(TokenOwner)", ::GetLastError());
        return {};
    }
    const LocalMemory held(text);
    return std::u16string(reinterpret_cast<const char16_t*>(text));
}
}  // namespace

bool CreateOwnerOnlyFolder(const std::u16string& folder) {
    const std::u16string owner = OwnerSidText();
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (owner.empty() || !::ConvertStringSecurityDescriptorToSecurityDescriptorW(
                             W(core::StagingFolderSecurity(owner)), SDDL_REVISION_1, &descriptor, nullptr)) {
        TraceError(u"CreateOwnerOnlyFolder: no access list for " + folder, ::GetLastError());
        return false;
    }
    const LocalMemory held(descriptor);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    if (!::CreateDirectoryW(W(folder), &attributes)) {
        TraceError(u"CreateOwnerOnlyFolder: CreateDirectoryW " + folder, ::GetLastError());
        return false;
    }
    return true;
}

core::FolderWriteAccess FolderWriteAccessOf(const std::u16string& folder) {
    const std::u16string probe = core::JoinPath(
        folder, u"~sombrix-write-test." + core::DecimalText(static_cast<std::int64_t>(::GetCurrentProcessId())));
    // Removed by the system as the handle closes, even if this process dies first.
    const FileHandle file(::CreateFileW(W(probe), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (file) {
        return core::FolderWriteAccess::Writable;
    }
    const unsigned long error = ::GetLastError();
    TraceError(u"FolderWriteAccessOf " + folder, error);
    return error == ERROR_ACCESS_DENIED ? core::FolderWriteAccess::Denied : core::FolderWriteAccess::Failed;
}

}  // namespace ui
