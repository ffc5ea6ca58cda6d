#pragma once

#include <string>
#include <string_view>

#include "win32/edit.h"

namespace ui {

enum class MemoScrollBars {
    kVertical,  // long lines wrap
    kBoth,      // long lines scroll sideways
};

// A multi-line text field; lines end with CR LF. Enter starts a new line, Tab
// moves on to the next control. OnChange and SetText behave as in Edit: a
// text set from code runs OnChange once when it differs from the shown one.
class Memo : public Edit {
public:
    void Create(HWND parent, MemoScrollBars scroll_bars = MemoScrollBars::kBoth);

    // A line feed without a carriage return before it (or a lone CR) becomes
    // CR LF, so the text reads back as the field shows it.
    void SetText(std::u16string_view text);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
};

}  // namespace ui
