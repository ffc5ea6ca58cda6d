#include "core/dll_search.h"

#include <algorithm>
#include <array>

namespace core {

namespace {
// The KnownDLLs of Windows 10 1703 and later, on every architecture we ship
// for; ntdll is always mapped from the system.
constexpr std::array<std::string_view, 29> kKnownDlls = {
    "advapi32.dll", "clbcatq.dll",  "combase.dll",  "comdlg32.dll", "coml2.dll",    "difxapi.dll",
    "gdi32.dll",    "gdiplus.dll",  "imagehlp.dll", "imm32.dll",    "kernel32.dll", "msctf.dll",
    "msvcrt.dll",   "normaliz.dll", "nsi.dll",      "ole32.dll",    "oleaut32.dll", "psapi.dll",
    "rpcrt4.dll",   "sechost.dll",  "setupapi.dll", "shcore.dll",   "shell32.dll",  "shlwapi.dll",
    "user32.dll",   "wldap32.dll",  "ws2_32.dll",   "ntdll.dll",    "kernelbase.dll"};
// Bound by the programs' manifest to the side-by-side store, which the
// loader asks before any folder (tests/pe checks the manifest).
constexpr std::string_view kSideBySideDll = "comctl32.dll";
// API set contracts resolve through the schema, never through a folder.
constexpr std::string_view kApiSetPrefix = "api-ms-win-";

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}
}  // namespace

bool IsKnownSystemDll(std::string_view name) {
    const std::string lower = Lower(name);
    return lower.starts_with(kApiSetPrefix) || lower == kSideBySideDll ||
           std::find(kKnownDlls.begin(), kKnownDlls.end(), lower) != kKnownDlls.end();
}

bool SearchesSystemFolderOnly(std::uint16_t dependent_load_flags) {
    return (dependent_load_flags & kSearchSystem32) &&
           !(dependent_load_flags & (kSearchDllLoadDir | kSearchApplicationDir | kSearchDefaultDirs));
}

std::vector<std::string> ImportsFoundThroughProgramFolder(const ImageImports& imports) {
    std::vector<std::string> found;
    if (imports.dependent_load_flags && SearchesSystemFolderOnly(*imports.dependent_load_flags)) {
        return found;
    }
    for (const ImportedDll& dll : imports.static_imports) {
        if (!IsKnownSystemDll(dll.name)) {
            found.push_back(dll.name);
        }
    }
    return found;
}

bool ImportsSetDefaultDllDirectories(const ImageImports& imports) {
    return std::any_of(imports.static_imports.begin(), imports.static_imports.end(), [](const ImportedDll& dll) {
        return Lower(dll.name) == "kernel32.dll" &&
               std::find(dll.functions.begin(), dll.functions.end(), "SetDefaultDllDirectories") != dll.functions.end();
    });
}

}  // namespace core
