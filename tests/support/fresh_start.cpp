#include "fresh_start.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <set>

#include "undo_journal.h"
#include "wine_test_support.h"
#include "win32/unique_handle.h"
#include "win32/window_enum.h"

namespace testsupport {

namespace {

// Wine's own processes, which every program on the desktop shares.
constexpr const wchar_t* kWineProcesses[] = {
    L"explorer.exe", L"services.exe", L"winedevice.exe", L"plugplay.exe",   L"svchost.exe", L"rpcss.exe",
    L"conhost.exe",  L"wineboot.exe", L"tabtip.exe",     L"rundll32.exe",   L"winemenubuilder.exe",
};

// The run's desktop keeper: started without a window to show, it has only
// its hidden "desktop keeper" (as a test's stand-in program it shows one).
constexpr wchar_t kDesktopKeeperTitle[] = L"desktop keeper";

std::wstring Lower(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

struct ProcessEntry {
    DWORD id;
    DWORD parent;
    std::wstring image;
};

std::vector<ProcessEntry> Processes() {
    std::vector<ProcessEntry> processes;
    const ui::KernelHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot || snapshot.Get() == INVALID_HANDLE_VALUE) {
        return processes;
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more; more = ::Process32NextW(snapshot.Get(), &entry)) {
        processes.push_back({entry.th32ProcessID, entry.th32ParentProcessID, Lower(entry.szExeFile)});
    }
    return processes;
}

// This process and every process above it.
std::set<DWORD> Ancestry(const std::vector<ProcessEntry>& processes) {
    std::set<DWORD> line;
    for (DWORD id = ::GetCurrentProcessId(); id != 0 && line.insert(id).second;) {
        const auto entry = std::find_if(processes.begin(), processes.end(), [&](const auto& p) { return p.id == id; });
        id = entry == processes.end() ? 0 : entry->parent;
    }
    return line;
}

std::set<DWORD> DesktopKeepers() {
    std::set<DWORD> keepers;
    ui::ForEachTopLevelWindow([&](HWND window) {
        if (WindowText(window) == kDesktopKeeperTitle && !::IsWindowVisible(window)) {
            DWORD id = 0;
            ::GetWindowThreadProcessId(window, &id);
            keepers.insert(id);
        }
        return true;
    });
    return keepers;
}

bool IsWineProcess(const std::wstring& image) {
    return std::any_of(std::begin(kWineProcesses), std::end(kWineProcesses),
                       [&](const wchar_t* name) { return image == name; });
}

bool BelongsToTheRun(const ProcessEntry& process, const std::set<DWORD>& ancestry, const std::set<DWORD>& keepers) {
    return process.id == 0 || IsWineProcess(process.image) || ancestry.count(process.id) ||
           keepers.count(process.id);
}

void Say(const std::wstring& what) { std::fwprintf(stderr, L"fresh start: %ls\n", what.c_str()); }

}  // namespace

std::vector<std::wstring> EndLeftoverProcesses() {
    std::vector<std::wstring> ended;
    // A batch or an updater that is ended can have started another program
    // just before: look again until a round finds nothing.
    for (int round = 0; round < 10; ++round) {
        const auto processes = Processes();
        const auto ancestry = Ancestry(processes);
        const auto keepers = DesktopKeepers();
        bool found = false;
        for (const auto& process : processes) {
            if (BelongsToTheRun(process, ancestry, keepers)) {
                continue;
            }
            found = true;
            const ui::KernelHandle handle(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process.id));
            if (handle && ::TerminateProcess(handle.Get(), 1)) {
                ::WaitForSingleObject(handle.Get(), 10000);
                ended.push_back(process.image + L" (" + std::to_wstring(process.id) + L")");
            }
        }
        if (!found) {
            break;
        }
    }
    return ended;
}

void FreshStart::SetUp() {
    if (::GetEnvironmentVariableW(kNestedTestRun, nullptr, 0) != 0) {
        return;
    }
    for (const auto& process : EndLeftoverProcesses()) {
        Say(L"ended " + process + L", left by an earlier test");
    }
    for (const auto& change : UndoLeftoverChanges()) {
        Say(L"took back " + change + L", left by an earlier test");
    }
    ASSERT_TRUE(ResetHttpServer()) << "the test web server did not answer its reset";
}

}  // namespace testsupport
