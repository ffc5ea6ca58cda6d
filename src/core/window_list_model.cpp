#include "core/window_list_model.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "core/text_compare.h"
#include "core/window_program.h"
#include "core/window_rules.h"

namespace core {

namespace {
bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
}  // namespace

TWindowListModel::TWindowListModel(WindowReader& source, std::int32_t id_counter)
    : TWindowListModel(source, nullptr, id_counter) {}

TWindowListModel::TWindowListModel(WindowReader& source, ProcessNameSource* process_names, std::int32_t id_counter)
    : fSource(source), fIDCounter(id_counter), fVisit([this](WindowHandle w) { EnumWindowsProc(w); }) {
    if (process_names != nullptr) {
        fProcessNames.emplace(*process_names);
    }
}

void TWindowListModel::Refresh() {
    for (std::size_t i = 0; i < fWindowList.Count(); ++i) {
        fWindowList.GetWHITems(i).Active = false;
    }
    fSource.EnumerateTopLevelWindows(fVisit);
    if (fProcessNames) {
        fProcessNames->EndPass();
    }
    fVList.SetList(fWindowList);
}

std::u16string_view TWindowListModel::ReadText(std::size_t length) {
    // The source promises room for the terminator.
    length = std::min(length, fBuffer.size() - 1);
    // A cut through a surrogate pair would leave half a character.
    if (length == fBuffer.size() - 1 && IsHighSurrogate(fBuffer[length - 1])) {
        --length;
    }
    return {fBuffer.data(), length};
}

void TWindowListModel::EnumWindowsProc(WindowHandle window) {
    // Most top-level windows are hidden: the style goes first, before any text.
    const std::uint32_t ws = fSource.Style(window);
    if ((ws & style::Visible) == 0) {
        return;
    }
    // Every window has a class name: none means the window has just gone.
    const std::u16string_view class_name = ReadText(fSource.ClassName(window, fBuffer));
    if (class_name.empty() || SameClassName(class_name, StripClassName)) {
        return;
    }
    if (fIDCounter == std::numeric_limits<std::int32_t>::max()) {
        Renumber();
    }
    TWHItem& item = fWindowList.FindOrInsert(window);
    item.WS = ws;
    // Stored before the caption is read: both go through the one buffer.
    item.ClassName.assign(class_name);
    item.WindowText.assign(ReadText(fSource.WindowText(window, fBuffer)));
    item.WSEX = fSource.ExStyle(window);
    // A reused handle must not keep the rectangles of the window it named before.
    if (!fSource.WindowRect(window, item.Rect)) {
        item.Rect = {};
    }
    if (!fSource.ClientRect(window, item.CRect)) {
        item.CRect = {};
    }
    item.Cloaked = fSource.IsCloaked(window);
    if (fProcessNames) {
        ReadProgram(window, item);
    }
    item.ID = fIDCounter++;
    item.Active = true;
}

void TWindowListModel::ReadProgram(WindowHandle window, TWHItem& item) {
    // The program the shadow rules see, both columns alike: a packaged app's
    // frame shows its app rather than the system process that draws frames.
    item.ProcessId = ProgramProcessId(fSource, window, item.ClassName);
    const std::u16string& name = fProcessNames->Name(item.ProcessId);
    // Mostly the same name as the pass before: no copy then.
    if (!SameText(item.ProcessName, name)) {
        item.ProcessName = name;
    }
}

void TWindowListModel::Renumber() {
    std::vector<TWHItem*> items;
    items.reserve(fWindowList.Count());
    for (std::size_t i = 0; i < fWindowList.Count(); ++i) {
        items.push_back(&fWindowList.GetWHITems(i));
    }
    // IDs are unique and only their order counts, so the view order stays as it was.
    std::sort(items.begin(), items.end(), [](const TWHItem* a, const TWHItem* b) { return a->ID < b->ID; });
    fIDCounter = 0;
    for (TWHItem* item : items) {
        item->ID = fIDCounter++;
    }
}

}  // namespace core
