/*
 * Keeps window items in two orders: an owning list sorted by handle, and a view list of bare
 * pointers sorted for display. A failed search yields the insertion position, so the handle order
 * holds without any sorting. The view list is rebuilt whole by SetList, which must run again after
 * an item is added or its Active or ID changes.
 */
#include "core/wh_list.h"

#include <algorithm>
#include <utility>

#include "core/handle_search.h"

namespace core {

int CompareHandle(WindowHandle a, WindowHandle b) {
    // Never a difference: it wraps for handles that lie far apart.
    return a == b ? 0 : (a > b ? 1 : -1);
}

int CompareViewOrder(const TWHItem& x, const TWHItem& y) {
    if (x.Active != y.Active) {
        return x.Active ? -1 : 1;
    }
    if (x.ID == y.ID) {
        return 0;
    }
    // Active: down the z-order of the last pass. Inactive: the last seen first.
    if (x.Active) {
        return x.ID < y.ID ? -1 : 1;
    }
    return x.ID > y.ID ? -1 : 1;
}

bool TWHItemList::Find(WindowHandle handle, std::size_t& index) const {
    return FindByHandle(fItems, handle, index, [](const auto& item) { return item->Handle; });
}

TWHItem& TWHItemList::FindOrInsert(WindowHandle handle) {
    std::size_t index = 0;
    if (!Find(handle, index)) {
        auto item = std::make_unique<TWHItem>();
        item->Handle = handle;
        // Shifts only the owning pointers: the items stay where they are, so references to them
        // survive.
        fItems.insert(fItems.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    }
    return *fItems[index];
}

void TWHVItemList::SetList(const TWHItemList& list) {
    fItems.resize(list.Count());
    for (std::size_t i = 0; i < fItems.size(); ++i) {
        fItems[i] = &list.GetWHITems(i);
    }
    std::sort(fItems.begin(), fItems.end(),
              [](const TWHItem* x, const TWHItem* y) { return CompareViewOrder(*x, *y) < 0; });
}

}  // namespace core
