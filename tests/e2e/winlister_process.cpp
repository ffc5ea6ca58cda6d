/*
 * Answers questions about a running WinLister by finding its windows through process id and class,
 * then sending messages to them. No window handle or row is cached: every call looks again, so an
 * answer holds only until the list next refreshes.
 */
#include "winlister_process.h"

#include <commctrl.h>

#include <algorithm>

#include "program_process.h"
#include "remote_query.h"
#include "wine_test_support.h"

// Members are initialised in the order the class declares them, so fRun has to stay first: the
// other two take the process id from it.
WinListerProcess::WinListerProcess(const std::wstring& directory)
    : fRun(BuiltWinListerExe(), L"", directory, kWinListerMainWindowClass),
      fProcess(::OpenProcess(PROCESS_ALL_ACCESS, FALSE, fRun.Id())),
      fId(fRun.Id()) {}

HWND WinListerProcess::Main() const {
    const auto windows = testsupport::TopLevelWindowsOf(fId, kWinListerMainWindowClass);
    return windows.empty() ? nullptr : windows.front();
}

HWND WinListerProcess::List() const {
    return Control(WC_LISTVIEWW);
}

HWND WinListerProcess::Control(const wchar_t* class_name) const {
    return testsupport::FindDescendant(Main(), class_name);
}

HWND WinListerProcess::Overlay() const {
    // The process id keeps out windows of this class that belong to another program.
    const auto windows = testsupport::TopLevelWindowsOf(fId, L"TFormDusklet_1");
    return windows.empty() ? nullptr : windows.front();
}

std::wstring WinListerProcess::Cell(int row, int column) const {
    return CellText(Process(), List(), row, column);
}

int WinListerProcess::RowCount() const {
    return static_cast<int>(::SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0));
}

std::vector<std::wstring> WinListerProcess::Column(int column) const {
    std::vector<std::wstring> texts;
    // The count is asked anew on each pass, as rows may be added while the cells are read.
    for (int row = 0; row < RowCount(); ++row) {
        texts.push_back(Cell(row, column));
    }
    return texts;
}

int WinListerProcess::RowOf(const std::wstring& class_name) const {
    const auto names = Column(0);
    const auto found = std::find(names.begin(), names.end(), class_name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

RECT WinListerProcess::RowRect(int row) const {
    // LVM_GETITEMRECT reads the wanted part from the rectangle's left field, hence LVIR_BOUNDS
    // there; the result is in the list's client coordinates.
    return AskRect(Process(), List(), LVM_GETITEMRECT, static_cast<WPARAM>(row), RECT{LVIR_BOUNDS, 0, 0, 0});
}

int WinListerProcess::SelectedRow() const {
    // Starting at -1 makes the search include row 0.
    return static_cast<int>(::SendMessageW(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

HWND WinListerProcess::Focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const DWORD thread = ::GetWindowThreadProcessId(Main(), nullptr);
    // GetFocus would tell only of the calling thread, so WinLister's GUI thread is asked instead;
    // the call fails unless cbSize is set.
    return ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}
