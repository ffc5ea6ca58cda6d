// Sombrix under Wine on screens that are not the plain 96-DPI square-cornered
// desktop: rounded window corners, a prefix at 144 DPI, a window that covers
// the screen, and the system's animations turned off. Checked from outside,
// on the screen's pixels and the strips' rectangles.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/settings_file.h"
#include "running_program.h"
#include "undo_journal.h"
#include "strip_probe.h"
#include "test_window.h"
#include "win32/application.h"
#include "win32/file_io.h"
#include "wine_test_support.h"

namespace {

using namespace std::chrono_literals;

using testsupport::CaptionedWindow;
using testsupport::ColourWindow;

// An environment variable of this process (and so of the programs it starts)
// set for the length of a test.
class ScopedEnvironment {
public:
    ScopedEnvironment(const wchar_t* name, const wchar_t* value) : fName(name) {
        wchar_t old[256];
        const DWORD length = ::GetEnvironmentVariableW(name, old, 256);
        if (length > 0 && length < 256) {
            fOld = std::wstring(old, length);
        }
        ::SetEnvironmentVariableW(name, value);
    }
    ~ScopedEnvironment() { ::SetEnvironmentVariableW(fName, fOld ? fOld->c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const wchar_t* fName;
    std::optional<std::wstring> fOld;
};

class ScreenShadows : public testing::Test {
protected:
    void SetUp() override { fDirectory = testsupport::MakeTempDirectory(L"screens"); }

    void WriteSettings(const core::ShadowSettings& settings) {
        ASSERT_EQ(ui::WriteWholeFile(testsupport::U(fDirectory) + u"\\property.ini", core::EncodeSettings(settings)),
                  0u);
    }

    std::wstring fDirectory;
};

// A window shaped with rounded corners, on a system that rounds them by 8 px:
// the shadow follows the arc. The cut-out between the arc and the square
// corner shows shadow, not the white beneath (no see-through notch), and no
// darker than the shadow beside a straight edge (no dark square notch).
TEST_F(ScreenShadows, RoundedCornersHaveTheirCutOutsShadedAlongTheArc) {
    ScopedEnvironment radius(L"SOMBRIX_TEST_CORNER_RADIUS", L"8");
    ui::Application app(u"テスト");
    ColourWindow backdrop(RGB(255, 255, 255), RECT{0, 0, 900, 700}, ColourWindow::Layer::kBottom);
    const RECT w{200, 150, 600, 450};
    CaptionedWindow target(w);
    const int r = 8;
    ::SetWindowRgn(target.Handle(),
                   ::CreateRoundRectRgn(0, 0, w.right - w.left + 1, w.bottom - w.top + 1, 2 * r, 2 * r), TRUE);
    // The foreground window's shadow is the one measured.
    ASSERT_TRUE(testsupport::BringToFront(target.Handle()));
    RunningProgram sombrix(L"", fDirectory);
    ASSERT_NE(sombrix.MainWindow(), nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return StripsBelow(target.Handle(), sombrix.Id()).strips.size() == 4; }));
    // Faded in once the darkness beside an edge holds at the foreground's strength.
    const int k = 3;  // the inner shift
    auto beside_top_edge = [&] { return DarknessAt(w.left + r + 2, w.top + k - 1); };
    ASSERT_TRUE(testsupport::WaitUntil([&] { return beside_top_edge() > 90; }));
    testsupport::PumpMessages(200ms);

    const int edge = beside_top_edge();
    for (const POINT corner : {POINT{w.left, w.top}, POINT{w.right - 1, w.top}, POINT{w.left, w.bottom - 1},
                               POINT{w.right - 1, w.bottom - 1}}) {
        SCOPED_TRACE(testing::Message() << corner.x << "," << corner.y);
        const int shade = DarknessAt(corner.x, corner.y);
        EXPECT_GT(shade, 20) << "the white beneath shows through the cut-out";
        EXPECT_LE(shade, edge) << "a dark notch in the corner";
    }
    // Along the diagonal out of the corner, the shadow fades with the distance
    // from the arc, as it fades away from an edge; a square shadow would leave
    // the first of these white (the frame Wine draws lets it show).
    EXPECT_GT(DarknessAt(w.left + 3, w.top + 3), DarknessAt(w.left, w.top));
    EXPECT_GT(DarknessAt(w.left, w.top), DarknessAt(w.left - 6, w.top - 6));
}

// A shadow cast from above (offset Y 6): the strips lie around the window's
// silhouette moved 6 px down, the bottom one 12 px deeper than the top one,
// and just below the window the moved silhouette shows at full strength.
TEST_F(ScreenShadows, AnOffsetCastsTheShadowDownward) {
    core::ShadowSettings settings(core::CompareTextOrdinalIgnoreCase);
    core::SetDefaultSettings(settings);
    settings.ShadowOffsetY = 6;
    WriteSettings(settings);
    ui::Application app(u"テスト");
    ColourWindow backdrop(RGB(255, 255, 255), RECT{0, 0, 900, 700}, ColourWindow::Layer::kBottom);
    const RECT w{200, 150, 600, 450};
    CaptionedWindow target(w);
    ASSERT_TRUE(testsupport::BringToFront(target.Handle()));
    RunningProgram sombrix(L"", fDirectory);
    ASSERT_NE(sombrix.MainWindow(), nullptr);
    // Size 18, inner shift 3: the silhouette is 197..597 x 159..453.
    const std::vector<RECT> expected = {RECT{w.right - 3, w.top + 9, w.right + 15, w.bottom},
                                        RECT{w.left - 15, w.top + 9, w.left + 3, w.bottom},
                                        RECT{w.left - 15, w.bottom, w.right + 15, w.bottom + 21},
                                        RECT{w.left - 15, w.top - 9, w.right + 15, w.top + 9}};
    StripSet set;
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        set = StripsBelow(target.Handle(), sombrix.Id());
        return SameRects(set.rects, expected);
    })) << set.rects.size() << " strips";
    const int centre = (w.left + w.right) / 2;
    auto below = [&] { return DarknessAt(centre, w.bottom + 1); };
    ASSERT_TRUE(testsupport::WaitUntil([&] { return below() > 90; }));
    testsupport::PumpMessages(200ms);
    // Below the window the silhouette itself; above it the fall-off already
    // under way, and nothing 10 px up, where an unmoved shadow still shows.
    EXPECT_GT(below(), DarknessAt(centre, w.top - 1));
    EXPECT_GT(DarknessAt(centre, w.top - 1), 0);
    EXPECT_EQ(DarknessAt(centre, w.top - 10), 0);
}

// At 144 DPI the settings' 18 px and 3 px are pixels at 96 DPI: the strips
// are 1.5 times as deep (27 px) and start 5 px inside the window (4.5 rounded
// as the system rounds).
TEST_F(ScreenShadows, At144DpiTheStripsAreOneAndAHalfTimesAsDeep) {
    testsupport::ScopedSystemDpi dpi(144);
    ui::Application app(u"テスト");
    CaptionedWindow target(RECT{200, 150, 600, 450});
    RunningProgram sombrix(L"", fDirectory);
    ASSERT_NE(sombrix.MainWindow(), nullptr);
    StripSet set;
    RECT w{};
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        set = StripsBelow(target.Handle(), sombrix.Id());
        ::GetWindowRect(target.Handle(), &w);
        return SameRects(set.rects, ExpectedStrips(w, 27, 5));
    })) << set.rects.size()
        << " strips; the right one " << (set.rects.empty() ? 0 : set.rects[0].right - set.rects[0].left) << " px wide";
}

// A framed window sized to the whole screen is a full-screen window: no
// shadow for it, while a window beside it has one. Made smaller, it gets its own.
TEST_F(ScreenShadows, AWindowThatCoversTheScreenHasNone) {
    ui::Application app(u"テスト");
    const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    CaptionedWindow full(screen);
    CaptionedWindow other(RECT{200, 150, 600, 450});
    RunningProgram sombrix(L"", fDirectory);
    ASSERT_NE(sombrix.MainWindow(), nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return HasStrips(other.Handle(), sombrix.Id()); }));
    ASSERT_TRUE(SeesAWindowMadeNow(sombrix.Id()));
    EXPECT_TRUE(StripsBelow(full.Handle(), sombrix.Id()).strips.empty());

    ::SetWindowPos(full.Handle(), nullptr, 100, 100, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return HasStrips(full.Handle(), sombrix.Id()); }));
}

struct AnimationCase {
    const char* name;
    friend void PrintTo(const AnimationCase& c, std::ostream* os) { *os << c.name; }
    bool animations;
    bool full_strength_at_once;
};

class Animations : public ScreenShadows, public testing::WithParamInterface<AnimationCase> {};

// With a slow fade-in in the settings, strips fade in while the system
// animates, and are at full strength as soon as they show when it does not.
TEST_P(Animations, DecideWhetherStripsFadeIn) {
    testsupport::ScopedClientAreaAnimation animation(GetParam().animations);
    core::ShadowSettings settings(core::CompareTextOrdinalIgnoreCase);
    core::SetDefaultSettings(settings);
    settings.ShowDelay = 0;
    settings.ShowDuration = 3000;
    WriteSettings(settings);

    ui::Application app(u"テスト");
    ColourWindow backdrop(RGB(255, 255, 255), RECT{0, 0, 900, 700}, ColourWindow::Layer::kBottom);
    CaptionedWindow target(RECT{200, 150, 600, 450});
    // In front from the start: an inactive window's lighter shadow, then the
    // active one's, would look like a fade.
    ASSERT_TRUE(testsupport::BringToFront(target.Handle()));
    RunningProgram sombrix(L"", fDirectory);
    ASSERT_NE(sombrix.MainWindow(), nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return HasStrips(target.Handle(), sombrix.Id()); }));
    // Watched from the strips' coming until they are at full strength: a fade
    // passes through the shades between none and full over its three
    // seconds, a strip that does not fade shows at full strength at once.
    std::vector<int> seen;
    const bool full = testsupport::WaitUntil(
        [&] {
            seen.push_back(Darkness(target.Handle()));
            return seen.back() > 90;
        },
        30s);
    std::string shades;
    for (int shade : seen) {
        shades += " " + std::to_string(shade);
    }
    ASSERT_TRUE(full) << "never at full strength:" << shades;
    const bool faded = std::any_of(seen.begin(), seen.end(), [](int shade) { return shade > 10 && shade <= 90; });
    EXPECT_EQ(faded, !GetParam().full_strength_at_once) << "the shades seen:" << shades;
}

INSTANTIATE_TEST_SUITE_P(Table, Animations,
                         testing::Values(AnimationCase{"On", true, false}, AnimationCase{"Off", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
