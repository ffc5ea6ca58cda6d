#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/desktop.h"

namespace core {

// One window WinLister has seen, with the data of the last pass that saw it.
// A new item has every field zero or empty.
struct TWHItem {
    // Sequence number from the last pass that saw the window: among the
    // windows of one pass, smaller is nearer the top of the z-order.
    std::int32_t ID = 0;
    WindowHandle Handle = 0;
    std::uint32_t WS = 0;
    std::uint32_t WSEX = 0;
    std::u16string ClassName;   // at most 254 characters
    std::u16string WindowText;  // at most 254 characters
    core::Rect Rect;            // screen coordinates
    core::Rect CRect;           // client coordinates
    // Seen by the last pass; false once the window has gone or been hidden.
    bool Active = false;
    // Shown, but kept off the screen by the system when last seen: on another
    // virtual desktop, or its app suspended.
    bool Cloaked = false;
    // The program that owns the window: its process id and the file name of
    // its executable ("notepad.exe"). 0 and empty when the model reads no
    // programs, the system did not tell, or the window went mid-read.
    std::uint32_t ProcessId = 0;
    std::u16string ProcessName;
};

// Three-way comparison of handles as the unsigned numbers they are: -1, 0, 1.
int CompareHandle(WindowHandle a, WindowHandle b);

// The view order, negative when x comes first: active items first, top of the
// z-order first; then inactive ones, the most recently seen first.
int CompareViewOrder(const TWHItem& x, const TWHItem& y);

// Every item ever seen, owned, in strictly ascending order of handle.
class TWHItemList {
public:
    TWHItemList() = default;
    TWHItemList(const TWHItemList&) = delete;
    TWHItemList& operator=(const TWHItemList&) = delete;
    ~TWHItemList() { Clear(); }

    std::size_t Count() const { return fItems.size(); }
    const TWHItem& GetWHITems(std::size_t index) const { return *fItems[index]; }
    TWHItem& GetWHITems(std::size_t index) { return *fItems[index]; }
    // Binary search by handle. When found, index is the item's position;
    // otherwise it is where an item with this handle belongs.
    bool Find(WindowHandle handle, std::size_t& index) const;
    // The item of the handle; a new one, empty but for the handle, put in its
    // place when there is none. The only way in, so the order always holds.
    TWHItem& FindOrInsert(WindowHandle handle);
    // Frees every item.
    void Clear() { fItems.clear(); }

private:
    std::vector<std::unique_ptr<TWHItem>> fItems;
};

// The items of a TWHItemList in view order. Owns nothing: valid while the
// items of the list it was set from live.
class TWHVItemList {
public:
    std::size_t Count() const { return fItems.size(); }
    const TWHItem& GetWHITems(std::size_t index) const { return *fItems[index]; }
    // Takes every item of the list and sorts them with CompareViewOrder.
    void SetList(const TWHItemList& list);
    void Clear() { fItems.clear(); }

private:
    std::vector<const TWHItem*> fItems;
};

}  // namespace core
