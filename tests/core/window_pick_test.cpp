#include "core/window_pick.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace core {
namespace {

// Passed to the picker as the caller's own process. It must differ from the two ids below and from
// 0, which marks a gone window in the table.
constexpr std::uint32_t kOwnProcess = 100;
constexpr std::uint32_t kOtherProgram = 200;
constexpr std::uint32_t kSombrix = 300;  // whose strips lie over other programs' windows

struct FakeWindow {
    WindowHandle handle = 0;
    Rect rect;
    std::u16string class_name = u"Notepad";
    std::uint32_t process = kOtherProgram;
    bool visible = true;
    // The part of the rectangle outside the window's own shape (its region).
    std::optional<Rect> cut_out = std::nullopt;
    std::uint32_t ex_style = 0;
    // What the compositor reports as the frame the user sees, if anything.
    std::optional<Rect> frame = std::nullopt;
    // Gone: every read of it fails.
    bool gone = false;
};

// A desktop of top-level windows in z-order, topmost first.
class FakeDesktop : public PickSource {
public:
    explicit FakeDesktop(std::vector<FakeWindow> windows) : fWindows(std::move(windows)) {}

    void EnumerateTopLevelWindows(const std::function<bool(WindowHandle)>& visit) override {
        for (const FakeWindow& w : fWindows) {
            if (!visit(w.handle)) {
                return;
            }
        }
    }
    bool IsVisible(WindowHandle window) override { return Find(window).visible; }
    bool WindowRect(WindowHandle window, Rect& rect) override {
        if (Find(window).gone) {
            return false;
        }
        rect = Find(window).rect;
        return true;
    }
    bool VisibleFrame(WindowHandle window, Rect& rect) override {
        const FakeWindow& w = Find(window);
        if (w.gone || !w.frame) {
            return false;
        }
        rect = *w.frame;
        return true;
    }
    std::uint32_t ExStyle(WindowHandle window) override { return Find(window).ex_style; }
    std::u16string ClassName(WindowHandle window) override { return Find(window).class_name; }
    std::uint32_t ProcessId(WindowHandle window) override { return Find(window).process; }
    bool HitsShape(WindowHandle window, Point point) override {
        const FakeWindow& w = Find(window);
        EXPECT_TRUE(Contains(w.rect, point)) << "the shape is asked only inside the rectangle";
        return !w.cut_out || !Contains(*w.cut_out, point);
    }

private:
    const FakeWindow& Find(WindowHandle window) const {
        for (const FakeWindow& w : fWindows) {
            if (w.handle == window) {
                return w;
            }
        }
        // ADD_FAILURE does not leave the function and a reference has to be returned, so the first
        // window serves as the answer. That needs a list with at least one window.
        ADD_FAILURE() << "asked about a window that was never listed";
        return fWindows.front();
    }

    std::vector<FakeWindow> fWindows;
};

// The window the user means, with others stacked over it in the cases.
const FakeWindow kTarget{.handle = 0x10, .rect = {100, 100, 500, 400}};
// Sombrix's strip along the target's right edge, and WinLister's overlay
// over the whole target: both of the strips' class, both above it.
const FakeWindow kStrip{
    .handle = 0x20, .rect = {480, 110, 520, 410}, .class_name = u"TFormDusklet_1", .process = kSombrix};
const FakeWindow kOverlay{.handle = 0x21, .rect = {100, 100, 500, 400}, .class_name = u"TFormDusklet_1"};
// Another program's window over the whole screen, topmost, drawn over
// everything (a graphics driver's in-game overlay, say).
constexpr std::uint32_t kLayered = 0x00080000;
constexpr std::uint32_t kTransparent = 0x00000020;
constexpr std::uint32_t kTopmost = 0x00000008;
constexpr std::uint32_t kToolWindow = 0x00000080;
FakeWindow ScreenOverlay(std::uint32_t ex_style) {
    return {.handle = 0x40, .rect = {0, 0, 1920, 1080}, .class_name = u"CEF-OSC-WIDGET", .ex_style = ex_style};
}

struct PickCase {
    const char* name;
    // googletest finds this by argument-dependent lookup and prints a failing case by its name
    // instead of its bytes.
    friend void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }
    std::vector<FakeWindow> windows;
    Point point;
    WindowHandle picked;  // 0: none
};

class WindowPickTest : public testing::TestWithParam<PickCase> {};

TEST_P(WindowPickTest, PicksTheWindowTheUserPointsAt) {
    FakeDesktop desktop(GetParam().windows);
    const std::optional<WindowHandle> picked = PickWindowAt(desktop, kOwnProcess, GetParam().point);
    // No pick counts as 0 here, so no window in the table may have the handle 0.
    EXPECT_EQ(picked.value_or(0), GetParam().picked);
}

FakeWindow Above(WindowHandle handle, Rect rect) {
    return {.handle = handle, .rect = rect};
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowPickTest,
    testing::Values(
        PickCase{"TheTopmostOfOverlappingWindows", {Above(0x30, {50, 50, 300, 300}), kTarget}, {200, 200}, 0x30},
        PickCase{"AWindowAboveButElsewhereIsPassedOver", {Above(0x30, {600, 0, 900, 300}), kTarget}, {200, 200}, 0x10},
        PickCase{"StripsAboveTheTargetAreFallenThrough", {kOverlay, kStrip, kTarget}, {490, 200}, 0x10},
        PickCase{"AClassThatOnlyStartsLikeTheStripsIsAWindow",
                 {{.handle = 0x30, .rect = {0, 0, 800, 600}, .class_name = u"TFormDusklet_10"}, kTarget},
                 {200, 200},
                 0x30},
        PickCase{"TheCallersOwnWindowsAreFallenThrough",
                 {{.handle = 0x30, .rect = {0, 0, 800, 600}, .process = kOwnProcess}, kTarget},
                 {200, 200},
                 0x10},
        PickCase{"HiddenWindowsAreFallenThrough",
                 {{.handle = 0x30, .rect = {0, 0, 800, 600}, .visible = false}, kTarget},
                 {200, 200},
                 0x10},
        PickCase{"AGoneWindowIsFallenThrough",
                 {{.handle = 0x30, .rect = {0, 0, 800, 600}, .process = 0}, kTarget},
                 {200, 200},
                 0x10},
        PickCase{"APointOutsideAWindowsShapeFallsThrough",
                 {{.handle = 0x30, .rect = {0, 0, 800, 600}, .cut_out = Rect{0, 0, 250, 250}}, kTarget},
                 {200, 200},
                 0x10},
        PickCase{"APointInsideAWindowsShapeIsThatWindow",
                 {{.handle = 0x30, .rect = {0, 0, 800, 600}, .cut_out = Rect{0, 0, 150, 150}}, kTarget},
                 {200, 200},
                 0x30},
        PickCase{"TheRightEdgeIsOutside", {Above(0x30, {0, 0, 200, 600}), kTarget}, {200, 300}, 0x10},
        PickCase{"TheBottomEdgeIsOutside", {Above(0x30, {0, 0, 800, 200}), kTarget}, {300, 200}, 0x10},
        PickCase{"TheLastPixelInsideCounts", {Above(0x30, {0, 0, 201, 201}), kTarget}, {200, 200}, 0x30},
        PickCase{"NothingUnderThePointer", {kOverlay, kStrip, kTarget}, {700, 50}, 0},
        PickCase{"OnlyStripsAndOwnWindowsUnderThePointer",
                 {kOverlay, kStrip, {.handle = 0x30, .rect = {0, 0, 800, 600}, .process = kOwnProcess}},
                 {490, 200},
                 0},
        PickCase{"AnEmptyDesktop", {}, {10, 10}, 0},
        PickCase{"AScreenOverlayThatLetsClicksThroughIsPassedOver",
                 {ScreenOverlay(kLayered | kTransparent | kTopmost | kToolWindow), kTarget},
                 {200, 200},
                 0x10},
        PickCase{"NothingBeneathAClickThroughOverlay",
                 {ScreenOverlay(kLayered | kTransparent | kTopmost), kTarget},
                 {1000, 800},
                 0},
        // A translucent window that takes clicks is what a click reaches.
        PickCase{
            "ALayeredWindowThatTakesClicksIsPicked", {ScreenOverlay(kLayered | kTopmost), kTarget}, {200, 200}, 0x40},
        // Not layered, the mouse style alone lets no click through a top-level window.
        PickCase{"ATransparentWindowThatIsNotLayeredIsPicked",
                 {ScreenOverlay(kTransparent | kTopmost), kTarget},
                 {200, 200},
                 0x40}),
    [](const auto& info) { return std::string(info.param.name); });

struct HighlightCase {
    const char* name;
    friend void PrintTo(const HighlightCase& c, std::ostream* os) { *os << c.name; }
    FakeWindow window;
    std::optional<Rect> covered;
};

class HighlightRectTest : public testing::TestWithParam<HighlightCase> {};

TEST_P(HighlightRectTest, TheOverlayCoversWhatTheUserSeesOfTheWindow) {
    FakeDesktop desktop({GetParam().window});
    EXPECT_EQ(HighlightRect(desktop, GetParam().window.handle), GetParam().covered);
}

// A sizable window on Windows 10 and 11: its rectangle holds resize borders
// of 7 pixels left, right and below that nobody sees.
constexpr Rect kWithBorders{93, 100, 507, 407};
constexpr Rect kSeenFrame{100, 100, 500, 400};

INSTANTIATE_TEST_SUITE_P(
    Table, HighlightRectTest,
    testing::Values(HighlightCase{"TheFrameTheSystemReports",
                                  {.handle = 0x10, .rect = kWithBorders, .frame = kSeenFrame},
                                  kSeenFrame},
                    // Wine, or no compositor.
                    HighlightCase{"TheWindowRectangleWhereTheSystemSaysNothing",
                                  {.handle = 0x10, .rect = kWithBorders},
                                  kWithBorders},
                    HighlightCase{"TheWindowRectangleWhenTheFrameIsEmpty",
                                  {.handle = 0x10, .rect = kWithBorders, .frame = Rect{300, 200, 300, 400}},
                                  kWithBorders},
                    HighlightCase{"TheWindowRectangleWhenTheFrameIsUpsideDown",
                                  {.handle = 0x10, .rect = kWithBorders, .frame = Rect{500, 400, 100, 100}},
                                  kWithBorders},
                    HighlightCase{"NothingForAWindowThatHasGone",
                                  {.handle = 0x10, .rect = kWithBorders, .frame = kSeenFrame, .gone = true},
                                  std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace core
