#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "win32/window.h"

namespace ui {

// A drop-down list (no typing). Setting the index from code runs no handler;
// a selection by the user, with the mouse or the arrow keys, runs OnChange.
class ComboBox : public Window {
public:
    void Create(HWND parent);
    // height is that of the closed box, which the system fits to the font
    // anyway; the open list gets room for eight items below it.
    void SetBounds(int x, int y, int width, int height);

    void SetItems(std::initializer_list<std::u16string_view> items);
    void AddItem(std::u16string_view text);
    void ClearItems();
    int ItemCount() const;
    std::u16string Item(int index) const;

    // -1 when nothing is selected.
    int ItemIndex() const;
    // An index outside the items leaves the list without a selection.
    void SetItemIndex(int index);

    std::function<void()> OnChange;

protected:
    bool OnCommand(WORD code) override;
};

}  // namespace ui
