/*
 * Runs PickWindowAt over small made-up desktops and compares the handle it settles on. Each table
 * row gives a stack of windows, topmost first, a point and the expected handle. The test copies
 * the stack into a fake PickSource, which hands out the handles in order and answers each question
 * by looking the handle up again. Many rows put one window over the same target, so the result
 * tells whether the upper window was taken or fallen through.
 */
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
};

// A desktop of top-level windows in z-order, topmost first.
class FakeDesktop : public PickSource {
public:
    explicit FakeDesktop(std::vector<FakeWindow> windows) : fWindows(std::move(windows)) {}

    // The vector's order is the z-order, and a false from the visitor ends the walk, so nothing
    // below that window is offered.
    void EnumerateTopLevelWindows(const std::function<bool(WindowHandle)>& visit) override {
        for (const FakeWindow& w : fWindows) {
            if (!visit(w.handle)) {
                return;
            }
        }
    }
    bool IsVisible(WindowHandle window) override { return Find(window).visible; }
    bool WindowRect(WindowHandle window, Rect& rect) override {
        rect = Find(window).rect;
        return true;
    }
    std::u16string ClassName(WindowHandle window) override { return Find(window).class_name; }
    std::uint32_t ProcessId(WindowHandle window) override { return Find(window).process; }
    // A point misses the shape when it lies in cut_out. With a cut of {0, 0, 250, 250} the point
    // (200, 200) misses and the window below is picked; with {0, 0, 150, 150} it hits.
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
// Keeps the default process, which is not the caller's, so its class is the only reason to pass it
// over.
const FakeWindow kOverlay{.handle = 0x21, .rect = {100, 100, 500, 400}, .class_name = u"TFormDusklet_1"};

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

// Left and top edges belong to a window, right and bottom edges do not: a right edge of 200 leaves
// out x = 200, while one of 201 takes it in. The strip rows use (490, 200) because it lies in the
// overlay, in the strip (480 to 520) and in the target (100 to 500) at once.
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
        PickCase{"AnEmptyDesktop", {}, {10, 10}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace core
