#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win32/window.h"

namespace ui {

// A report-view list that holds only a row count and asks for each cell's
// text as it draws it (owner data): one row selectable, whole-row selection,
// the selection kept visible without the focus, no editing.
class VirtualListView : public Window {
public:
    void Create(HWND parent);

    int AddColumn(std::u16string_view caption, int width);
    int ColumnCount() const;
    int ColumnWidth(int column) const;

    // The rows ask for their texts again; the selection and scroll position stay.
    void SetRowCount(int count);
    int RowCount() const;
    void Repaint();

    std::vector<int> SelectedRows() const;
    // Selects row (and only it, as the list holds one selection) and makes it the focused row.
    void SelectRow(int row);
    // Scrolls the list until row is seen whole.
    void EnsureVisible(int row);

    // The row and column under a point of the client area, taking the
    // horizontal scroll position into account; -1 where there is none.
    struct Hit {
        int Row = -1;
        int Column = -1;
    };
    Hit HitTest(POINT client) const;

    std::function<std::u16string(int row, int column)> OnGetCellText;
    // A row's text colour (a colour reference), asked before it is drawn.
    std::function<std::optional<std::uint32_t>(int row)> OnRowTextColor;
    // The mouse pointer moved onto a row.
    std::function<void(int row)> OnHotRow;
    std::function<void(POINT client)> OnDblClick;
    // A key pressed while the list has the focus; true when handled.
    std::function<bool(UINT key)> OnKeyDown;
    // The context menu is asked for, at a screen point.
    std::function<void(POINT screen)> OnContextMenu;

protected:
    bool OnNotify(NMHDR* header, LRESULT& result) override;
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    std::u16string fText;  // the last cell text handed out
    int fHotRow = -1;
};

}  // namespace ui
