#include "win32/dll_directories.h"

#include <windows.h>

#include "win32/trace.h"

namespace ui {

void KeepDllsToSystemFolder() {
    if (!::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        TraceError(u"SetDefaultDllDirectories", ::GetLastError());
    }
}

}  // namespace ui
