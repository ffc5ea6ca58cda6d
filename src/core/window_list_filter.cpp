#include "core/window_list_filter.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "core/text_compare.h"

namespace core {

namespace {

// Unrelated pointers are ordered by std::less alone.
constexpr std::less<const TWHItem*> ItemOrder{};

// Takes text into kept and its fold into folded when it differs from what
// kept holds.
void TakeText(TextFold fold, const std::u16string& text, std::u16string& kept, std::u16string& folded) {
    if (!SameText(kept, text)) {
        kept = text;
        fold(kept, folded);
    }
}

bool Contains(const std::u16string& folded, std::u16string_view needle) {
    return std::u16string_view(folded).find(needle) != std::u16string_view::npos;
}

}  // namespace

TWindowListFilter::TWindowListFilter(TextFold fold) : fFold(fold) {
    // A filter box's text is short: typing allocates nothing.
    fText.reserve(64);
    fFoldedText.reserve(64);
}

void TWindowListFilter::Refresh(const TWHVItemList& list) {
    // A still desktop keeps the order of the last refresh: nothing to look up.
    if (!SameItemsInOrder(list)) {
        Reorder(list);
    }
    for (std::size_t i = 0; i < fItems.size(); ++i) {
        const TWHItem& item = list.GetWHITems(i);
        Folded& entry = fItems[i];
        TakeText(fFold, item.ClassName, entry.ClassName, entry.FoldedClassName);
        TakeText(fFold, item.WindowText, entry.WindowText, entry.FoldedWindowText);
        TakeText(fFold, item.ProcessName, entry.ProcessName, entry.FoldedProcessName);
    }
    fRows.reserve(fItems.size());
    Apply();
}

bool TWindowListFilter::SameItemsInOrder(const TWHVItemList& list) const {
    if (fItems.size() != list.Count()) {
        return false;
    }
    for (std::size_t i = 0; i < fItems.size(); ++i) {
        if (fItems[i].Item != &list.GetWHITems(i)) {
            return false;
        }
    }
    return true;
}

void TWindowListFilter::Reorder(const TWHVItemList& list) {
    // The entries of the last refresh become the ones to take over; the
    // storage of the ones before is reused for this refresh's.
    std::swap(fItems, fPrevious);
    fByItem.clear();
    for (std::size_t i = 0; i < fPrevious.size(); ++i) {
        fByItem.emplace_back(fPrevious[i].Item, i);
    }
    std::sort(fByItem.begin(), fByItem.end(), [](const auto& a, const auto& b) { return ItemOrder(a.first, b.first); });

    fItems.resize(list.Count());
    for (std::size_t i = 0; i < fItems.size(); ++i) {
        const TWHItem* item = &list.GetWHITems(i);
        Folded& entry = fItems[i];
        const auto found = std::lower_bound(fByItem.begin(), fByItem.end(), item,
                                            [](const auto& a, const TWHItem* b) { return ItemOrder(a.first, b); });
        if (found != fByItem.end() && found->first == item) {
            entry = std::move(fPrevious[found->second]);
        } else {
            // Empty texts, empty folds: the new item's texts are taken as
            // changed ones. (A freed item's address taken by a new one is
            // caught the same way: its texts differ.)
            entry.ClassName.clear();
            entry.WindowText.clear();
            entry.ProcessName.clear();
            entry.FoldedClassName.clear();
            entry.FoldedWindowText.clear();
            entry.FoldedProcessName.clear();
        }
        entry.Item = item;
    }
}

void TWindowListFilter::SetText(std::u16string_view text) {
    fText.assign(text);
    fFold(fText, fFoldedText);
    Apply();
}

bool TWindowListFilter::Matches(const Folded& entry) const {
    return Contains(entry.FoldedClassName, fFoldedText) || Contains(entry.FoldedWindowText, fFoldedText) ||
           Contains(entry.FoldedProcessName, fFoldedText);
}

void TWindowListFilter::Apply() {
    fRows.clear();
    for (std::size_t i = 0; i < fItems.size(); ++i) {
        if (fText.empty() || Matches(fItems[i])) {
            fRows.push_back(i);
        }
    }
}

std::optional<std::size_t> TWindowListFilter::VListIndex(std::size_t row) const {
    if (row >= fRows.size()) {
        return std::nullopt;
    }
    return fRows[row];
}

std::optional<std::size_t> TWindowListFilter::RowOf(std::size_t vlist_index) const {
    const auto at = std::lower_bound(fRows.begin(), fRows.end(), vlist_index);
    if (at == fRows.end() || *at != vlist_index) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(at - fRows.begin());
}

std::vector<std::size_t> TWindowListFilter::VListIndices(std::span<const std::size_t> rows) const {
    std::vector<std::size_t> indices;
    indices.reserve(rows.size());
    for (const std::size_t row : rows) {
        if (row < fRows.size()) {
            indices.push_back(fRows[row]);
        }
    }
    return indices;
}

}  // namespace core
