// A new shadow size and active colour chosen on Sombrix's settings window,
// applied, seen on screen, saved at exit and back on the next start; driven
// from outside as a user would.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/settings_file.h"
#include "program_process.h"
#include "remote_query.h"
#include "running_program.h"
#include "test_window.h"
#include "win32/application.h"
#include "win32/window_enum.h"
#include "wine_test_support.h"

namespace {

constexpr RECT kTargetRect{100, 150, 500, 450};
constexpr int kDefaultSize = 18;
constexpr int kNewSize = 30;
constexpr int kInnerShift = 3;  // the default, left alone here


// Where the strips of a window belong for a shadow size: right, left,
// bottom, top, starting under the window's edge.
std::vector<RECT> ExpectedStrips(HWND target, int size) {
    RECT w{};
    ::GetWindowRect(target, &w);
    const RECT g{w.left + kInnerShift, w.top + kInnerShift, w.right - kInnerShift, w.bottom - kInnerShift};
    return {RECT{g.right, g.top, g.right + size, g.bottom}, RECT{g.left - size, g.top, g.left, g.bottom},
            RECT{g.left - size, g.bottom, g.right + size, g.bottom + size},
            RECT{g.left - size, g.top - size, g.right + size, g.top}};
}

// Sombrix's shown strips in the places of target's shadow for a size, in the
// order above; null where none lies. Found by place: how they stack is not
// what this file is about.
std::vector<HWND> StripsAround(HWND target, DWORD pid, int size) {
    const std::vector<RECT> expected = ExpectedStrips(target, size);
    std::vector<HWND> found(expected.size(), nullptr);
    for (HWND w : testsupport::TopLevelWindowsOf(pid, L"TFormDusklet_1")) {
        RECT r{};
        if (!::IsWindowVisible(w) || !::GetWindowRect(w, &r)) {
            continue;
        }
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (::EqualRect(&r, &expected[i])) {
                found[i] = w;
            }
        }
    }
    return found;
}

bool AllFound(const std::vector<HWND>& strips) {
    return std::none_of(strips.begin(), strips.end(), [](HWND w) { return w == nullptr; });
}

bool NoneAlive(const std::vector<HWND>& strips) {
    return std::none_of(strips.begin(), strips.end(), [](HWND w) { return ::IsWindow(w) != FALSE; });
}

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(value));
    return text;
}

// What the screen shows just outside the window's right edge, where its shadow
// is at its darkest.
std::uint32_t ShadowPixel(HWND target) {
    RECT w{};
    ::GetWindowRect(target, &w);
    const int y = (w.top + w.bottom) / 2;
    return testsupport::CaptureScreen(RECT{w.right + 1, y, w.right + 2, y + 1})[0];
}

// Red over white or grey: red well above both green and blue.
bool Reddish(std::uint32_t rgb) {
    const int r = static_cast<int>(rgb >> 16 & 0xFF);
    const int g = static_cast<int>(rgb >> 8 & 0xFF);
    const int b = static_cast<int>(rgb & 0xFF);
    return r > g + 60 && r > b + 60;
}

std::uint32_t CenterPixel(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    const int x = (r.left + r.right) / 2;
    const int y = (r.top + r.bottom) / 2;
    return testsupport::CaptureScreen(RECT{x, y, x + 1, y + 1})[0];
}

void SetText(HWND control, const wchar_t* text) { SendTo(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }

// The controls of the settings window that the test uses.
struct SettingsWindow {
    HWND size_edit = nullptr;
    HWND size_bar = nullptr;
    HWND active_swatch = nullptr;  // the first swatch; the inactive one follows
    HWND apply = nullptr;
};

// The shadow page is the frame with the colour swatches; in each class the
// first control in creation order is the one of the first row.
SettingsWindow FindControls(HWND main) {
    SettingsWindow found;
    ui::ForEachChildWindow(main, [&](HWND child) {
        const std::wstring cls = testsupport::ClassOf(child);
        if (cls == L"Button" && testsupport::WindowText(child) == L"適用") {
            found.apply = child;
        }
        if (cls != L"ui.Frame" || found.active_swatch) {
            return true;
        }
        SettingsWindow page;
        ui::ForEachChildWindow(child, [&](HWND control) {
            const std::wstring c = testsupport::ClassOf(control);
            if (!page.size_edit && _wcsicmp(c.c_str(), L"Edit") == 0) {
                page.size_edit = control;
            } else if (!page.size_bar && c == TRACKBAR_CLASSW) {
                page.size_bar = control;
            } else if (!page.active_swatch && c == L"ui.ColorSwatch") {
                page.active_swatch = control;
            }
            return true;
        });
        if (page.active_swatch) {
            found.size_edit = page.size_edit;
            found.size_bar = page.size_bar;
            found.active_swatch = page.active_swatch;
        }
        return true;
    });
    return found;
}

// Waits for the settings window that "/a" opens, puts it right of the target
// (which it must not cover) and returns its controls.
SettingsWindow OpenedSettings(HWND main) {
    SettingsWindow controls;
    if (!testsupport::WaitUntil([&] {
            controls = FindControls(main);
            return ::IsWindowVisible(main) && controls.size_edit && controls.size_bar && controls.active_swatch &&
                   controls.apply;
        })) {
        return {};
    }
    RECT r{};
    ::GetWindowRect(main, &r);
    ::SetWindowPos(main, nullptr, ::GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left) - 10, 40, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return controls;
}

// The colour chooser of Sombrix, over its settings window.
HWND WaitForColorChooser(DWORD pid, HWND main) {
    HWND found = nullptr;
    testsupport::WaitUntil([&] {
        for (HWND w : testsupport::TopLevelWindowsOf(pid, L"#32770")) {
            if (::IsWindowVisible(w) && ::GetWindow(w, GW_OWNER) == main) {
                found = w;
            }
        }
        return found != nullptr;
    });
    return found;
}

// Presses Apply, which the last edit must have enabled. Until then the
// shadows stay as they were (before, of before_size); after it every strip
// is made anew, as wide as the new size. Returns the new strips.
std::vector<HWND> ApplyAndWaitForNewStrips(HWND apply, HWND target, DWORD pid, const std::vector<HWND>& before,
                                           int before_size) {
    EXPECT_TRUE(testsupport::WaitUntil([&] { return ::IsWindowEnabled(apply) != FALSE; })) << "the edit left Apply off";
    // Re-placed whenever the active window changes, but the same windows.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return StripsAround(target, pid, before_size) == before; }))
        << "the shadows changed before Apply";

    SendTo(apply, BM_CLICK, 0, 0);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !::IsWindowEnabled(apply); }));
    std::vector<HWND> after;
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        after = StripsAround(target, pid, kNewSize);
        return NoneAlive(before) && AllFound(after);
    })) << std::count(after.begin(), after.end(), nullptr) << " strips missing, "
        << std::count_if(before.begin(), before.end(), [](HWND w) { return ::IsWindow(w) != FALSE; })
        << " old ones left";
    return after;
}

class SettingsApply : public testing::Test {
protected:
    void SetUp() override { fDirectory = testsupport::MakeTempDirectory(L"apply"); }

    std::wstring fDirectory;
};

TEST_F(SettingsApply, NewSizeAndColourRebuildTheShadowsAndComeBackAfterARestart) {
    ui::Application app(u"テスト");
    // The backdrop stays left of where the settings window is put, which it must never hide.
    testsupport::ColourWindow backdrop(RGB(255, 255, 255), RECT{0, 0, 700, 600},
                                       testsupport::ColourWindow::Layer::kBottom);
    testsupport::CaptionedWindow target(kTargetRect, L"SettingsApplyTarget");
    const HWND t = target.Handle();

    {
        RunningProgram sombrix(L"/a", fDirectory);
        HWND main = sombrix.MainWindow();
        ASSERT_NE(main, nullptr);
        std::vector<HWND> strips;
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            strips = StripsAround(t, sombrix.Id(), kDefaultSize);
            return AllFound(strips);
        })) << "the target has no shadow of size " << kDefaultSize;

        const SettingsWindow settings = OpenedSettings(main);
        ASSERT_NE(settings.size_edit, nullptr) << "no shadow page on the settings window";
        EXPECT_EQ(EditText(settings.size_edit), L"18");
        EXPECT_FALSE(::IsWindowEnabled(settings.apply)) << "nothing edited yet";

        // The size: the bar follows the edit at once.
        SetText(settings.size_edit, L"30");
        EXPECT_TRUE(testsupport::WaitUntil([&] { return SendTo(settings.size_bar, TBM_GETPOS, 0, 0) == kNewSize; }));
        strips = ApplyAndWaitForNewStrips(settings.apply, t, sombrix.Id(), strips, kDefaultSize);

        // The active colour: the swatch opens the chooser, which is modal in
        // Sombrix, so the click is posted rather than sent.
        ::PostMessageW(settings.active_swatch, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        ::PostMessageW(settings.active_swatch, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        HWND chooser = WaitForColorChooser(sombrix.Id(), main);
        ASSERT_NE(chooser, nullptr) << "the swatch opened no colour chooser";
        const struct {
            int id;
            const wchar_t* value;
        } channels[] = {{706, L"255"}, {707, L"0"}, {708, L"0"}};
        for (const auto& channel : channels) {
            HWND edit = ::GetDlgItem(chooser, channel.id);
            ASSERT_NE(edit, nullptr) << "chooser field " << channel.id;
            SetText(edit, channel.value);
        }
        // A sent click: the chooser's loop then drops the next message it
        // takes, which must not cost the engine its hand-over.
        ::SendMessageW(::GetDlgItem(chooser, IDOK), BM_CLICK, 0, 0);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !::IsWindow(chooser); }));
        EXPECT_TRUE(testsupport::WaitUntil([&] { return CenterPixel(settings.active_swatch) == 0xFF0000; }))
            << "the active swatch shows " << Hex(CenterPixel(settings.active_swatch));
        strips = ApplyAndWaitForNewStrips(settings.apply, t, sombrix.Id(), strips, kNewSize);

        // The settings window was active; the target's shadow turns red once it is.
        ::SetForegroundWindow(t);
        EXPECT_TRUE(testsupport::WaitUntil([&] { return Reddish(ShadowPixel(t)); }))
            << "the active shadow shows " << Hex(ShadowPixel(t));

        ASSERT_TRUE(sombrix.Close());
    }

    // The file holds the two new values and nothing else changed.
    core::ShadowSettings expected(core::CompareTextOrdinalIgnoreCase);
    core::SetDefaultSettings(expected);
    expected.ShadowSize = kNewSize;
    expected.ShadowColorF = 0x80FF0000;
    core::ShadowSettings saved(core::CompareTextOrdinalIgnoreCase);
    core::SetDefaultSettings(saved);
    const auto image = testsupport::ReadFileBytes(fDirectory + L"\\property.ini");
    ASSERT_FALSE(image.empty());
    core::DecodeSettings(image, saved);
    EXPECT_EQ(saved.ShadowSize, kNewSize);
    EXPECT_EQ(saved.ShadowColorF, 0x80FF0000u) << std::hex << saved.ShadowColorF;
    EXPECT_EQ(saved.ShadowColor, core::defaults::ShadowColor) << std::hex << saved.ShadowColor;
    EXPECT_TRUE(saved == expected) << "other settings changed on the way";

    // The next start in the same folder shows and uses them.
    RunningProgram again(L"/a", fDirectory);
    HWND main = again.MainWindow();
    ASSERT_NE(main, nullptr);
    const SettingsWindow settings = OpenedSettings(main);
    ASSERT_NE(settings.size_edit, nullptr) << "no shadow page on the settings window";
    EXPECT_EQ(EditText(settings.size_edit), L"30");
    EXPECT_EQ(SendTo(settings.size_bar, TBM_GETPOS, 0, 0), kNewSize);
    EXPECT_FALSE(::IsWindowEnabled(settings.apply)) << "loading is no edit";
    EXPECT_TRUE(testsupport::WaitUntil([&] { return CenterPixel(settings.active_swatch) == 0xFF0000; }))
        << "the active swatch shows " << Hex(CenterPixel(settings.active_swatch));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return AllFound(StripsAround(t, again.Id(), kNewSize)); }))
        << "the target has no shadow of size " << kNewSize;
    ::SetForegroundWindow(t);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Reddish(ShadowPixel(t)); }))
        << "the active shadow shows " << Hex(ShadowPixel(t));

    EXPECT_TRUE(again.Close());
}

}  // namespace
