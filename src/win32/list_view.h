#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "win32/window.h"

namespace ui {

// A report-view list with a check box on every row, whole-row selection and
// captions the user cannot edit. Rows are added from code and stay.
//
// OnItemChecked(row) runs after every change of a row's check box: a click or
// the space key by the user, and SetChecked from code alike (only when the
// state actually changes). A form that fills the boxes from its own data
// guards the handler itself while it does so.
class ListView : public Window {
public:
    void Create(HWND parent);

    // A column at the right end; width in pixels, or a negative width for the
    // list's default column width. Returns its index.
    int AddColumn(std::u16string_view caption, int width = -1);
    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);

    // A row at the bottom with its caption (column 0); returns its index.
    int AddRow(std::u16string_view caption);
    int RowCount() const;

    // Column 0 is the row's caption, columns from 1 on its sub-items.
    std::u16string CellText(int row, int column) const;
    void SetCellText(int row, int column, std::u16string_view text);

    bool Checked(int row) const;
    void SetChecked(int row, bool checked);

    // The row with the keyboard focus (and the selection), or -1.
    int ItemIndex() const;
    void SetItemIndex(int row);

    std::function<void(int row)> OnItemChecked;

protected:
    bool OnNotify(NMHDR* header, LRESULT& result) override;
};

}  // namespace ui
