#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text_fold.h"
#include "core/wh_list.h"

namespace core {

// The rows of WinLister's list that the filter box lets through: the items of
// the view list (VList) whose class name, caption or program name contains
// the filter text, case ignored, in VList's order; gone windows included.
// An empty filter text lets every row through.
//
// Typing must show at once even with hundreds of windows, so the folded texts
// of each item are kept between keystrokes and folded again only when the
// item's texts change; filtering them allocates nothing once the storage has
// grown to the list's size.
class TWindowListFilter {
public:
    // fold: the platform's fold in the program, FoldCaseBasic in the tests.
    explicit TWindowListFilter(TextFold fold);

    // After every refresh of the model (the view list's items, order and
    // texts may all have changed): takes the texts of every item, folding
    // only the changed ones, and filters again with the current text.
    // Until the first call there are no rows.
    void Refresh(const TWHVItemList& list);
    // The filter box's text changed: filters the items of the last Refresh.
    void SetText(std::u16string_view text);
    const std::u16string& Text() const { return fText; }

    // The rows to show: ascending indices into the VList of the last Refresh.
    std::span<const std::size_t> Rows() const { return fRows; }
    std::size_t RowCount() const { return fRows.size(); }
    // The VList index shown in row; none for a row past the last.
    std::optional<std::size_t> VListIndex(std::size_t row) const;
    // The row that shows VList item vlist_index; none when the filter hides
    // it or it is past the list.
    std::optional<std::size_t> RowOf(std::size_t vlist_index) const;
    // The VList indices of the given rows, for the copy commands, which take
    // VList indices; rows past the last are left out.
    std::vector<std::size_t> VListIndices(std::span<const std::size_t> rows) const;

private:
    // One item's texts as last taken, and the same folded (an empty text
    // folds to an empty one).
    struct Folded {
        const TWHItem* Item = nullptr;
        std::u16string ClassName;
        std::u16string WindowText;
        std::u16string ProcessName;
        std::u16string FoldedClassName;
        std::u16string FoldedWindowText;
        std::u16string FoldedProcessName;
    };

    bool SameItemsInOrder(const TWHVItemList& list) const;
    // Puts the entry of VList item i at fItems[i], an empty one for an item
    // not seen before.
    void Reorder(const TWHVItemList& list);
    bool Matches(const Folded& entry) const;
    void Apply();

    TextFold fFold;
    std::u16string fText;
    std::u16string fFoldedText;
    // fItems[i] belongs to VList item i of the last Refresh.
    std::vector<Folded> fItems;
    // When the order changed: the entries of the refresh before, taken over
    // by the items they belong to; kept to reuse their storage.
    std::vector<Folded> fPrevious;
    // fPrevious's entries by item address, to find an item's entry quickly.
    std::vector<std::pair<const TWHItem*, std::size_t>> fByItem;
    std::vector<std::size_t> fRows;
};

}  // namespace core
