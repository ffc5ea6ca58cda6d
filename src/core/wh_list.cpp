#include "core/wh_list.h"

#include <algorithm>
#include <utility>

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
    // A half-open range: with unsigned positions, "hi = count - 1" would wrap
    // on an empty list and "hi = mid - 1" at the first item.
    std::size_t lo = 0;
    std::size_t hi = fItems.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (CompareHandle(fItems[mid]->Handle, handle) < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    index = lo;
    return lo < fItems.size() && fItems[lo]->Handle == handle;
}

TWHItem& TWHItemList::FindOrInsert(WindowHandle handle) {
    std::size_t index = 0;
    if (!Find(handle, index)) {
        auto item = std::make_unique<TWHItem>();
        item->Handle = handle;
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
