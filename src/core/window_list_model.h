#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "core/process_name_cache.h"
#include "core/process_name_source.h"
#include "core/wh_list.h"
#include "core/window_reader.h"

namespace core {

// Characters of the class-name and caption buffers, terminator included: both
// are cut to 254.
inline constexpr std::size_t WindowListTextCapacity = 255;

// WinLister's model: every window seen since start (WindowList), the same
// items in view order (VList), and the running number that orders them.
class TWindowListModel {
public:
    // The program starts IDCounter at 0.
    explicit TWindowListModel(WindowReader& source, std::int32_t id_counter = 0);
    // With the programs that own the windows: each item's ProcessId and
    // ProcessName, each program's name asked of process_names once while its
    // windows stay listed. A null process_names reads no programs.
    TWindowListModel(WindowReader& source, ProcessNameSource* process_names, std::int32_t id_counter = 0);
    // The visitor handed to the source points back at this object.
    TWindowListModel(const TWindowListModel&) = delete;
    TWindowListModel& operator=(const TWindowListModel&) = delete;

    // The refresh pass: every item inactive, then each visible top-level
    // window but our own overlays and the shadow strips read into its item,
    // active, numbered top to bottom, with its program when the model reads
    // programs; then VList sorted again. Gone windows keep what was read last.
    void Refresh();

    const TWHItemList& WindowList() const { return fWindowList; }
    // Row i of the list view shows item i of VList.
    const TWHVItemList& VList() const { return fVList; }
    // The ID the next window seen gets.
    std::int32_t IDCounter() const { return fIDCounter; }

private:
    void EnumWindowsProc(WindowHandle window);
    // Reads one text through the buffer; a read that fails is empty.
    std::u16string_view ReadText(std::size_t length);
    // Numbers every item 0, 1, ... in the order of its ID, so that the
    // counter can go on without running past its range.
    void Renumber();
    void ReadProgram(WindowHandle window, TWHItem& item);

    WindowReader& fSource;
    TWHItemList fWindowList;
    // Declared after the list whose items it refers to, so it goes first.
    TWHVItemList fVList;
    std::int32_t fIDCounter;
    std::array<char16_t, WindowListTextCapacity> fBuffer{};
    // Empty when the model reads no programs.
    std::optional<ProcessNameCache> fProcessNames;
    // Built once: a std::function per pass would be needless work.
    std::function<void(WindowHandle)> fVisit;
};

}  // namespace core
