// Top-level windows of the test process for the programs and components
// under test to act on: a captioned window, a plain coloured popup (a
// backdrop whose pixels are known) and a caption-less tool window.
#pragma once

#include <windows.h>

#include <cstdint>

#include "win32/form.h"
#include "win32/unique_handle.h"
#include "win32/window.h"

namespace testsupport {

// A captioned window at a place on the screen, shown normally (and so made
// active) unless it is to stay hidden.
class CaptionedWindow : public ui::Form {
public:
    explicit CaptionedWindow(RECT at = RECT{300, 200, 700, 500}, const wchar_t* class_name = L"TestCaptionedWindow",
                             DWORD style = WS_OVERLAPPEDWINDOW, bool visible = true);
    ~CaptionedWindow() override;
};

// A borderless popup of one colour, shown without activation at the bottom
// of the z-order (a backdrop beneath every other window) or at the top.
class ColourWindow : public ui::Form {
public:
    enum class Layer { kBottom, kTop };

    ColourWindow(COLORREF colour, RECT at, Layer layer, const wchar_t* class_name = L"TestColourWindow");
    ~ColourWindow() override;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    ui::BrushHandle fBrush;
};

// A shown popup tool window with a caption text but no title bar, as lists
// of top-level windows see it, and its style words.
class PopupWindow : public ui::Window {
public:
    PopupWindow(const wchar_t* class_name, const char16_t* caption, RECT at, DWORD extra_style = 0);
    ~PopupWindow() override;

    std::uint32_t Style() const;
    std::uint32_t ExStyle() const;
};

}  // namespace testsupport
