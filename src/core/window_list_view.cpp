#include "core/window_list_view.h"

#include <algorithm>
#include <vector>

#include "core/hex_text.h"
#include "core/number_text.h"

namespace core {

namespace {

// The selected rows that exist, each once, top row first.
std::vector<std::size_t> RowsInOrder(const TWHVItemList& list, std::span<const std::size_t> selected_rows) {
    std::vector<std::size_t> rows;
    for (const std::size_t row : selected_rows) {
        if (row < list.Count()) {
            rows.push_back(row);
        }
    }
    // Sorted first, since std::unique drops only neighbouring duplicates: in a list of five, 3, 1,
    // 3, 9 becomes 1, 3.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

}  // namespace

std::u16string WindowListCellText(const TWHItem& item, std::size_t column) {
    switch (column) {
        case ColumnClassName:
            return item.ClassName;
        case ColumnWindowText:
            return item.WindowText;
        case ColumnStyle:
            return FormatHex8(item.WS);
        case ColumnStyleEx:
            return FormatHex8(item.WSEX);
        case ColumnProcess:
            return item.ProcessName;
        case ColumnProcessId: {
            std::u16string text;
            if (item.ProcessId != 0) {
                AppendDecimal(text, item.ProcessId);
            }
            return text;
        }
        case ColumnState:
            return item.Cloaked ? std::u16string(Text(TextId::WinListerStateCloaked)) : std::u16string();
        default:
            return {};
    }
}

std::u16string ClassNameCopyText(const TWHVItemList& list, std::span<const std::size_t> selected_rows) {
    std::u16string text;
    for (const std::size_t row : RowsInOrder(list, selected_rows)) {
        text += list.GetWHITems(row).ClassName;
        text += u"\r\n";
    }
    return text;
}

std::u16string RowCopyText(const TWHVItemList& list, std::span<const std::size_t> selected_rows) {
    std::u16string text;
    for (const std::size_t row : RowsInOrder(list, selected_rows)) {
        const TWHItem& item = list.GetWHITems(row);
        text += item.ClassName;
        text += u'\t';
        text += item.WindowText;
        text += u'\t';
        // Unsigned: a style word with the top bit set is never negative here.
        AppendDecimal(text, item.WS);
        text += u'\t';
        AppendDecimal(text, item.WSEX);
        // The last field gets its tab too, so each line holds four tabs.
        text += u"\t\r\n";
    }
    return text;
}

// A column's right edge belongs to the next one: with widths 100 and 50, x = 99 gives 0, 100 gives
// 1 and 150 none. A column of width 0 is never hit when x is 0 or more.
std::optional<std::size_t> ColumnAt(std::span<const int> widths, int x) {
    // Wide enough that no sum of column widths wraps.
    std::int64_t right = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        right += widths[i];
        if (right > x) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace core
