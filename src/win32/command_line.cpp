/*
 * Copies the shell's split of the command line into owned strings, so the argv block can be freed
 * before returning.
 */
#include "win32/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include "win32/wide.h"

namespace ui {

std::vector<std::u16string> CommandLineParameters() {
    std::vector<std::u16string> params;
    int count = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    // A failed split looks like an empty parameter list to the caller.
    if (!argv) {
        return params;
    }
    for (int i = 1; i < count; ++i) {
        params.push_back(U16(argv[i]));
    }
    ::LocalFree(argv);
    return params;
}

}  // namespace ui
