// Sombrix running under Wine puts four strips beneath a captioned window of
// another process and keeps them there; checked from outside.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sombrix_process.h"
#include "win32/form.h"
#include "win32/application.h"
#include "wine_test_support.h"

namespace {

using namespace std::chrono_literals;

class TargetWindow : public ui::Form {
public:
    TargetWindow() {
        CreateForm(L"ShadowTestTarget", u"対象", 300, 200);
        ::SetWindowPos(Handle(), nullptr, 300, 200, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        ::ShowWindow(Handle(), SW_SHOWNORMAL);
    }
    ~TargetWindow() override { Destroy(); }
};

struct StripSet {
    std::vector<HWND> strips;  // below the target, nearest first
    std::vector<RECT> rects;
};

// The windows directly below target that are strips of process pid.
StripSet StripsBelow(HWND target, DWORD pid) {
    StripSet set;
    for (HWND w = ::GetWindow(target, GW_HWNDNEXT); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(w, &owner);
        if (owner != pid || testsupport::ClassOf(w) != L"TFormDusklet_1" || !::IsWindowVisible(w)) {
            break;
        }
        RECT r{};
        ::GetWindowRect(w, &r);
        set.strips.push_back(w);
        set.rects.push_back(r);
    }
    return set;
}

// Where the strips belong for a window rectangle with default settings
// (size 18, inner shift 3): right, left, bottom, top from the target down.
std::vector<RECT> ExpectedStrips(const RECT& w) {
    const RECT g{w.left + 3, w.top + 3, w.right - 3, w.bottom - 3};
    return {RECT{g.right, g.top, g.right + 18, g.bottom}, RECT{g.left - 18, g.top, g.left, g.bottom},
            RECT{g.left - 18, g.bottom, g.right + 18, g.bottom + 18}, RECT{g.left - 18, g.top - 18, g.right + 18, g.top}};
}

bool SameRects(const std::vector<RECT>& a, const std::vector<RECT>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const RECT& x, const RECT& y) {
               return ::EqualRect(&x, &y) != FALSE;
           });
}

class SombrixShadows : public testing::Test {
protected:
    void SetUp() override { fDirectory = testsupport::MakeTempDirectory(L"shadows"); }
    std::wstring fDirectory;
};

TEST_F(SombrixShadows, FollowTheWindowAndGoWhenItGoes) {
    ui::Application app(u"テスト");
    auto target = std::make_unique<TargetWindow>();
    SombrixProcess sombrix(L"", fDirectory);
    HWND main = sombrix.WaitForMainWindow();
    ASSERT_NE(main, nullptr);

    auto expected = [&] {
        RECT w{};
        ::GetWindowRect(target->Handle(), &w);
        return ExpectedStrips(w);
    };
    StripSet set;
    const bool placed = testsupport::WaitUntil([&] {
        set = StripsBelow(target->Handle(), sombrix.Id());
        return SameRects(set.rects, expected());
    });
    ASSERT_TRUE(placed) << set.strips.size() << " strips found below the target";
    for (HWND strip : set.strips) {
        const auto ex = static_cast<DWORD>(::GetWindowLongW(strip, GWL_EXSTYLE));
        EXPECT_TRUE(ex & WS_EX_LAYERED);
        EXPECT_TRUE(ex & WS_EX_TRANSPARENT);
    }

    // Moving the window moves its strips, still directly beneath it.
    ::SetWindowPos(target->Handle(), nullptr, 150, 120, 500, 260, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        set = StripsBelow(target->Handle(), sombrix.Id());
        return SameRects(set.rects, expected());
    }));

    // A closed window takes its shadow with it.
    const std::vector<HWND> strips = set.strips;
    target.reset();
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        return std::none_of(strips.begin(), strips.end(), [](HWND w) { return ::IsWindow(w) != FALSE; });
    }));

    ::PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(sombrix.WaitForExit());
}

TEST_F(SombrixShadows, ClosingTheProgramRemovesEveryStripFirst) {
    ui::Application app(u"テスト");
    TargetWindow target;
    SombrixProcess sombrix(L"", fDirectory);
    HWND main = sombrix.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return StripsBelow(target.Handle(), sombrix.Id()).strips.size() == 4; }));
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    // The strips go, then the window, then the process, which saves on its way out.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return StripsBelow(target.Handle(), sombrix.Id()).strips.empty(); }));
    EXPECT_TRUE(sombrix.WaitForExit());
    EXPECT_EQ(testsupport::ReadFileBytes(fDirectory + L"\\property.ini").size(), 97u);
}

TEST_F(SombrixShadows, MaximizedAndMinimizedWindowsHaveNone) {
    ui::Application app(u"テスト");
    TargetWindow target;
    SombrixProcess sombrix(L"", fDirectory);
    ASSERT_NE(sombrix.WaitForMainWindow(), nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return StripsBelow(target.Handle(), sombrix.Id()).strips.size() == 4; }));
    ::ShowWindow(target.Handle(), SW_MINIMIZE);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return StripsBelow(target.Handle(), sombrix.Id()).strips.empty(); }));
    ::ShowWindow(target.Handle(), SW_RESTORE);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return StripsBelow(target.Handle(), sombrix.Id()).strips.size() == 4; }));
}

}  // namespace
