#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/pe_imports.h"

namespace core {

// LoadLibraryEx's search flags, as DependentLoadFlags holds them too.
inline constexpr std::uint16_t kSearchDllLoadDir = 0x0100;
inline constexpr std::uint16_t kSearchApplicationDir = 0x0200;
inline constexpr std::uint16_t kSearchSystem32 = 0x0800;
inline constexpr std::uint16_t kSearchDefaultDirs = 0x1000;

// Whether Windows maps this DLL from its own list (KnownDLLs), its API set
// schema or, for common controls, the side-by-side store whatever folder the
// program lies in.
bool IsKnownSystemDll(std::string_view name);

// Whether DependentLoadFlags limit the static imports to the system folder:
// System32 is searched and no folder beside the image is.
bool SearchesSystemFolderOnly(std::uint16_t dependent_load_flags);

// The static imports that Windows would look for in the program's folder
// first: every DLL outside its own lists, unless the load configuration
// keeps the search in the system folder. Delay imports are not among them:
// they load at their first call, through the program's default directories.
std::vector<std::string> ImportsFoundThroughProgramFolder(const ImageImports& imports);

// Whether the image can set its default DLL directories (it imports
// SetDefaultDllDirectories from kernel32), as a program that delay-loads
// must before its first delay-loaded call. GNU ld leaves the delay import
// directory empty, so a delay import may not show in the image at all.
bool ImportsSetDefaultDllDirectories(const ImageImports& imports);

}  // namespace core
