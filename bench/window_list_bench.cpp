/*
 * Measures the time and heap allocations of the window list's passes over a simulated desktop that
 * holds still. ListScene fills the desktop and refreshes the model until it settles; each
 * benchmark then zeroes gAllocations and raises gCountAllocations around just the call under test.
 * The filter benchmarks put a TWindowListFilter on top of the model's list. Allocations are
 * reported as an average per iteration, so 0 means that no counted call allocated.
 */
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bench/allocation_counter.h"
#include "core/number_text.h"
#include "core/process_name_source.h"
#include "core/text_fold.h"
#include "core/window_list_filter.h"
#include "core/window_list_model.h"
#include "tests/core/sim_desktop.h"

namespace core {
namespace {

// A crowded desktop for WinLister: 500 listed windows of 60 programs.
constexpr int kWindows = 500;
constexpr int kPrograms = 60;
constexpr WindowHandle kFirstWindow = 0x2000;

std::uint32_t ProgramPid(int program) {
    return 1000 + 4 * static_cast<std::uint32_t>(program);
}

SimWindow ListedWindow(int i) {
    static constexpr std::u16string_view kClasses[] = {u"#32770",
                                                       u"Notepad",
                                                       u"Chrome_WidgetWin_1",
                                                       u"CabinetWClass",
                                                       u"TFormMain",
                                                       u"ApplicationFrameWindow",
                                                       u"MozillaWindowClass",
                                                       u"ConsoleWindowClass"};
    static constexpr std::u16string_view kCaptions[] = {u"無題 - メモ帳", u"Document", u"Новости — Mozilla Firefox",
                                                        u"ダウンロード",  u"Settings", u""};
    SimWindow window;
    window.Handle = kFirstWindow + static_cast<WindowHandle>(i);
    window.ClassName = kClasses[i % 8];
    window.WindowText = kCaptions[i % 6];
    // The number keeps captions distinct although the six texts repeat, and gives the empty one
    // some text: window 5 is just "5".
    AppendDecimal(window.WindowText, static_cast<std::uint64_t>(i));
    window.Style = 0x14CF0000;
    window.WindowRect = {i, i, 400 + i, 300 + i};
    window.ClientRect = {0, 0, 384, 261};
    // 500 windows over 60 programs: the first 20 programs own nine windows each, the other 40 own
    // eight.
    window.ProcessId = ProgramPid(i % kPrograms);
    return window;
}

class BenchProcessNames final : public ProcessNameSource {
public:
    // Builds a new string on each call. "Program1000.exe" has 15 UTF-16 units, more than the usual
    // small-string buffer holds, so a lookup made during a counted pass shows up as an allocation.
    std::u16string ExecutableName(std::uint32_t pid) override {
        std::u16string name = u"Program";
        AppendDecimal(name, pid);
        name += u".exe";
        return name;
    }
};

struct ListScene {
    explicit ListScene(bool with_programs) : model(desktop, with_programs ? &names : nullptr) {
        for (int i = 0; i < kWindows; ++i) {
            desktop.AddWindow(ListedWindow(i));
        }
        // The first pass makes every item; the next ones reach the steady state.
        for (int pass = 0; pass < 3; ++pass) {
            model.Refresh();
        }
    }

    // Declaration order matters: the model is given the desktop and the names, so they must be
    // built before it and destroyed after it.
    SimDesktop desktop;
    BenchProcessNames names;
    TWindowListModel model;
};

void ReportAllocations(benchmark::State& state, const char* name) {
    state.counters[name] = static_cast<double>(gAllocations) / static_cast<double>(state.iterations());
}

// WinLister's refresh pass over a desktop where nothing changed, with the
// program columns (argument 1) and without (0).
void BM_WindowListRefresh(benchmark::State& state) {
    ListScene scene(state.range(0) != 0);
    // The counter is global and the library may call this function several times, so each run
    // drops what the last one left.
    gAllocations = 0;
    for (auto _ : state) {
        gCountAllocations = true;
        scene.model.Refresh();
        gCountAllocations = false;
    }
    ReportAllocations(state, "allocs_per_refresh");
    // Checked once after the loop: a pass that listed fewer windows would look faster than it is.
    if (scene.model.VList().Count() != kWindows) {
        state.SkipWithError("not every window was listed");
    }
}
BENCHMARK(BM_WindowListRefresh)->ArgName("programs")->Arg(0)->Arg(1);

// One keystroke in the filter box over 500 rows: typing "chrome" one letter
// at a time, then deleting it again.
void BM_WindowListFilterKeystroke(benchmark::State& state) {
    ListScene scene(true);
    TWindowListFilter filter(FoldCaseBasic);
    filter.Refresh(scene.model.VList());
    constexpr std::u16string_view kTyped = u"Chrome";
    std::size_t step = 0;
    std::size_t shown = 0;
    gAllocations = 0;
    for (auto _ : state) {
        // 1..6 letters, then 5..0: every keystroke changes the text.
        const std::size_t length = step <= kTyped.size() ? step : 2 * kTyped.size() - step;
        step = (step + 1) % (2 * kTyped.size());
        gCountAllocations = true;
        // substr on a string_view copies nothing, so the count holds only what SetText itself
        // allocates.
        filter.SetText(kTyped.substr(0, length));
        gCountAllocations = false;
        // Read with the flag down, so it cannot add to the allocation count, though it is within
        // the timed loop.
        shown += filter.RowCount();
    }
    ReportAllocations(state, "allocs_per_keystroke");
    state.counters["rows_shown"] = static_cast<double>(shown) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WindowListFilterKeystroke);

// The filter's share of a refresh where nothing changed: taking the 500 rows
// again, folding nothing.
void BM_WindowListFilterRefresh(benchmark::State& state) {
    ListScene scene(true);
    TWindowListFilter filter(FoldCaseBasic);
    filter.SetText(u"chrome");
    // Two uncounted passes with the text already set: the first takes the rows, the second repeats
    // the unchanged case that the loop measures.
    filter.Refresh(scene.model.VList());
    filter.Refresh(scene.model.VList());
    gAllocations = 0;
    for (auto _ : state) {
        gCountAllocations = true;
        filter.Refresh(scene.model.VList());
        gCountAllocations = false;
    }
    ReportAllocations(state, "allocs_per_refresh");
}
BENCHMARK(BM_WindowListFilterRefresh);

}  // namespace
}  // namespace core
