// What WinLister's program columns and its filter ask of the system: the
// process that owns a window, the executable's name, the case fold.
#include "win32/process_names.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "win32/locale_compare.h"
#include "win32/system_window_reader.h"

namespace {

// The file name of this test program, as the loader knows it.
std::u16string OwnExecutableName() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::u16string text(reinterpret_cast<const char16_t*>(path), length);
    return text.substr(text.find_last_of(u'\\') + 1);
}

TEST(SystemProcessNames, NamesTheExecutableOfAWindowsProcess) {
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ui::SystemWindowReader reader;
    const std::uint32_t pid = reader.ProcessId(reinterpret_cast<core::WindowHandle>(window));
    EXPECT_EQ(pid, ::GetCurrentProcessId());

    ui::SystemProcessNames names;
    const std::u16string name = names.ExecutableName(pid);
    EXPECT_EQ(name, OwnExecutableName());
    EXPECT_EQ(name.find(u'\\'), std::u16string::npos);

    // A window that has gone has no process; no process, no name.
    ::DestroyWindow(window);
    EXPECT_EQ(reader.ProcessId(reinterpret_cast<core::WindowHandle>(window)), 0u);
    EXPECT_EQ(names.ExecutableName(0), u"");
}

TEST(FoldCaseForSearch, FoldsEveryScriptAndLeavesJapanese) {
    std::u16string folded = u"left over";
    ui::FoldCaseForSearch(u"NotePad ÀÉ ĹŸ ΑΡΧΕΊΑ НОВОСТИ ＷＩＮ メモ帳", folded);
    EXPECT_EQ(folded, u"notepad àé ĺÿ αρχεία новости ｗｉｎ メモ帳");
    ui::FoldCaseForSearch(u"", folded);
    EXPECT_EQ(folded, u"");
}

}  // namespace
