#include "core/window_event_listener.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/shadow_settings.h"
#include "core/text_compare.h"
#include "tests/core/case_name.h"
#include "tests/core/sim_desktop.h"

namespace core {
namespace {

constexpr std::uint32_t kSizable = 0x14CF0000;  // visible, captioned, sizable
constexpr WindowHandle A = 0x100, B = 0x200, kTooltip = 0x300, kOurSettings = 0x400;
constexpr std::uint32_t D = news::Delivered;

// Two windows of other programs, A above B, each with its strips beneath,
// and the listener over them, having heard the desktop as it stands.
class Listener : public testing::Test {
public:
    void SetUp() override {
        SetDefaultSettings(settings);
        for (const WindowHandle w : {A, B}) {
            desktop.AddWindow({.Handle = w,
                               .ClassName = u"Notepad",
                               .Style = kSizable,
                               .WindowRect = {100, 100, 400, 300},
                               .ClientRect = {0, 0, 284, 161},
                               .ProcessId = 7});
            for (int side = 0; side < 4; ++side) {
                strips.push_back(desktop.CreateStrip());
                ASSERT_TRUE(desktop.PlaceStripBelow(*strips.back(), w, {90, 90, 410, 100}));
            }
        }
        listener = std::make_unique<WindowEventListener>(desktop, settings);
        ASSERT_EQ(Restack(), news::Change) << "the first restack heard: the stack was not known";
    }
    std::uint32_t Hear(std::uint32_t event, WindowHandle window, std::int32_t object = winevent::ObjectWindow) {
        return listener->Hear(event, window, object, winevent::ChildSelf);
    }
    std::uint32_t Restack() { return Hear(winevent::ObjectReorder, SimDesktop::kDesktopWindow, winevent::ObjectClient); }

    SimDesktop desktop;
    ShadowSettings settings{CompareTextOrdinalIgnoreCase};
    std::vector<std::unique_ptr<ShadowStrip>> strips;
    std::unique_ptr<WindowEventListener> listener;
};

struct HeardCase {
    const char* name;
    std::function<std::uint32_t(Listener&)> happen;  // changes the desktop, raises its event, returns the news
    std::uint32_t news;
};

void PrintTo(const HeardCase& c, std::ostream* os) { *os << c.name; }

class ListenerHears : public Listener, public testing::WithParamInterface<HeardCase> {};

TEST_P(ListenerHears, OnlyWhatMayGainLoseOrMoveAShadow) {
    EXPECT_EQ(GetParam().happen(*this), GetParam().news);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ListenerHears,
    testing::Values(
        HeardCase{"the cursor moves",
                  [](Listener& l) { return l.Hear(winevent::ObjectLocationChange, 0, winevent::ObjectCursor); }, 0},
        HeardCase{"a caret moves in a window",
                  [](Listener& l) { return l.Hear(winevent::ObjectLocationChange, A, winevent::ObjectCaret); }, 0},
        HeardCase{"a program moves its window, no drag",
                  [](Listener& l) {
                      l.desktop.Window(B).WindowRect.left += 30;
                      return l.Hear(winevent::ObjectLocationChange, B);
                  },
                  news::Location | D},
        HeardCase{"the engine places one of our strips",
                  [](Listener& l) {
                      l.desktop.PlaceStripBelow(*l.strips[0], A, {80, 80, 410, 100});
                      return l.Hear(winevent::ObjectLocationChange, l.strips[0]->Handle());
                  },
                  0},
        HeardCase{"the engine hides one of our strips, its show long forgotten",
                  [](Listener& l) {
                      l.strips[1]->Hide();
                      return l.Hear(winevent::ObjectHide, l.strips[1]->Handle());
                  },
                  0},
        HeardCase{"our own settings window is dragged",
                  [](Listener& l) {
                      l.desktop.AddWindowOnTop({.Handle = kOurSettings,
                                                .ClassName = u"TFormProperty",
                                                .Style = kSizable,
                                                .WindowRect = {500, 100, 900, 500},
                                                .ClientRect = {0, 0, 384, 361},
                                                .ProcessId = SimDesktop::kOwnProcessId});
                      return l.Hear(winevent::ObjectLocationChange, kOurSettings);
                  },
                  news::Location},
        HeardCase{"a window raised above another without activation",
                  [](Listener& l) {
                      l.desktop.StackAbove(B, A);
                      return l.Restack();
                  },
                  news::Change},
        HeardCase{"a window leaves always on top below the others",
                  [](Listener& l) {
                      l.desktop.SetTopmost(A, true);
                      l.Restack();
                      l.desktop.SetTopmost(A, false);
                      l.desktop.StackAbove(B, A);
                      return l.Restack();
                  },
                  news::Change},
        HeardCase{"a tooltip shown above every window",
                  [](Listener& l) {
                      l.desktop.AddWindowOnTop({.Handle = kTooltip,
                                                .ClassName = u"tooltips_class32",
                                                .Style = 0x90000000,
                                                .ExStyle = 0x88,
                                                .WindowRect = {10, 10, 110, 30},
                                                .ClientRect = {0, 0, 100, 20}});
                      return l.Restack();
                  },
                  0},
        // The listener reads no program: with one on the added list, any
        // visible window may be one of its and gain a shadow.
        HeardCase{"a frameless popup shown while a program is on the added list",
                  [](Listener& l) {
                      l.settings.IncludePrograms.SetText(u"palette.exe");
                      l.desktop.AddWindowOnTop({.Handle = kTooltip,
                                                .ClassName = u"PalettePopup",
                                                .Style = 0x94000000,
                                                .WindowRect = {10, 10, 110, 130},
                                                .ClientRect = {0, 0, 100, 120}});
                      return l.Restack();
                  },
                  news::Change},
        HeardCase{"only our strips restacked",
                  [](Listener& l) {
                      l.desktop.StackBelow(l.strips[0]->Handle(), l.strips[3]->Handle());
                      return l.Restack();
                  },
                  0},
        HeardCase{"the items of a control inside a window reordered",
                  [](Listener& l) { return l.Hear(winevent::ObjectReorder, A, winevent::ObjectClient); }, 0},
        HeardCase{"an event not hooked", [](Listener& l) { return l.Hear(0x8005 /* focus */, A); }, 0}),
    CaseName());

// What the listener makes of an event, it hears at any time: no kind it
// reads is left outside the hooks, location changes above all.
TEST(ListenerHooks, TakeEveryEventTheListenerReadsForItsWholeLife) {
    const auto hooked = WindowEventListener::Hooked();
    const auto is_hooked = [&](std::uint32_t event) {
        for (const auto& range : hooked) {
            if (event >= range.First && event <= range.Last) {
                return true;
            }
        }
        return false;
    };
    for (const std::uint32_t event :
         {winevent::SystemForeground, winevent::SystemMoveSizeStart, winevent::SystemMoveSizeEnd,
          winevent::SystemMinimizeStart, winevent::SystemMinimizeEnd, winevent::ObjectCreate, winevent::ObjectDestroy,
          winevent::ObjectShow, winevent::ObjectHide, winevent::ObjectReorder, winevent::ObjectLocationChange,
          winevent::ObjectCloaked, winevent::ObjectUncloaked}) {
        EXPECT_TRUE(is_hooked(event)) << std::hex << event;
    }
    EXPECT_FALSE(is_hooked(0x8005)) << "focus changes inside other programs would wake the listener for nothing";
    EXPECT_FALSE(is_hooked(0x800E)) << "nor value changes";
}

}  // namespace
}  // namespace core
