// A build machine's tool for the programs' images (built with the host's
// compiler, run by the Windows builds):
//   pe_tool check-dll-search IMAGE.. fails when a program would look for one
//                                    of its DLLs in its own folder, or cannot
//                                    keep its delay-loaded ones out of it
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/dll_search.h"
#include "core/pe_imports.h"

namespace {

bool ReadWhole(const char* path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof();
}

int CheckDllSearch(const char* path) {
    std::vector<std::uint8_t> bytes;
    const auto imports = ReadWhole(path, bytes) ? core::ReadImageImports(bytes) : std::nullopt;
    if (!imports) {
        std::printf("%s: not a readable image\n", path);
        return 1;
    }
    int problems = 0;
    for (const std::string& dll : core::ImportsFoundThroughProgramFolder(*imports)) {
        std::printf("%s: imports %s, which Windows looks for beside the program first\n", path, dll.c_str());
        ++problems;
    }
    // The programs delay-load the system DLLs outside the KnownDLLs; only
    // their default directories keep those loads to the system folder.
    if (!core::ImportsSetDefaultDllDirectories(*imports)) {
        std::printf("%s: never sets its default DLL directories\n", path);
        ++problems;
    }
    if (imports->dependent_load_flags) {
        std::printf("%s: DependentLoadFlags 0x%04X\n", path, *imports->dependent_load_flags);
    } else {
        std::printf("%s: no DependentLoadFlags\n", path);
    }
    for (const core::ImportedDll& dll : imports->delay_imports) {
        std::printf("%s: delay-loads %s\n", path, dll.name.c_str());
    }
    return problems == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "check-dll-search" && argc > 2) {
        int failed = 0;
        for (int i = 2; i < argc; ++i) {
            failed |= CheckDllSearch(argv[i]);
        }
        return failed;
    }
    std::fprintf(stderr, "usage: pe_tool check-dll-search IMAGE...\n");
    return 2;
}
