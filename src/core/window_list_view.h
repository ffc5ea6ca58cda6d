#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/text.h"
#include "core/wh_list.h"

namespace core {

// One column of WinLister's list, as designed.
struct WindowListColumn {
    TextId CaptionId;
    int Width;

    std::u16string_view Caption() const { return Text(CaptionId); }  // in the chosen language
};

inline constexpr std::size_t ColumnClassName = 0;
inline constexpr std::size_t ColumnWindowText = 1;
inline constexpr std::size_t ColumnStyle = 2;
inline constexpr std::size_t ColumnStyleEx = 3;
inline constexpr std::size_t ColumnProcess = 4;
inline constexpr std::size_t ColumnProcessId = 5;
inline constexpr std::size_t ColumnState = 6;

inline constexpr std::array<WindowListColumn, 7> WindowListColumns = {{
    {TextId::WinListerColumnClassName, 150},
    {TextId::WinListerColumnText, 150},
    {TextId::WinListerColumnStyle, 80},
    {TextId::WinListerColumnExStyle, 80},
    {TextId::WinListerColumnProcess, 110},
    {TextId::WinListerColumnProcessId, 60},
    {TextId::WinListerColumnState, 80},
}};

// The text of one cell: class name, caption, the style words as eight
// upper-case hexadecimal digits, the program's executable name, its process
// id in decimal (empty when unknown: no window belongs to process 0), and
// its state: WinListerStateCloaked in the chosen language for a window the
// system keeps off the screen, empty for one on it. Empty for a column that
// does not exist.
std::u16string WindowListCellText(const TWHItem& item, std::size_t column);

// Text colours of the rows (colour references): gone windows are greyed.
inline constexpr std::uint32_t ActiveRowColor = 0x000000;
inline constexpr std::uint32_t InactiveRowColor = 0x808080;

constexpr std::uint32_t RowTextColor(const TWHItem& item) {
    return item.Active ? ActiveRowColor : InactiveRowColor;
}

// The clipboard texts of the selected rows of the view list, in row order
// whatever the order of selected_rows; rows past the list are ignored. Every
// row ends with CR LF; no selection gives an empty text.
// Class names only: "name\r\n" per row.
std::u16string ClassNameCopyText(const TWHVItemList& list, std::span<const std::size_t> selected_rows);
// Whole rows: class name, caption, style, extended style, each followed by a
// tab, the style words in unsigned decimal: "name\tcaption\t2415919104\t256\t\r\n".
// Other tools read this format: the program columns stay out of it.
std::u16string RowCopyText(const TWHVItemList& list, std::span<const std::size_t> selected_rows);

// The column under the horizontal position x, from the left edge of the first
// column: the first whose running total of widths exceeds x. None past the last.
std::optional<std::size_t> ColumnAt(std::span<const int> widths, int x);

}  // namespace core
