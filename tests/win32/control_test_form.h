// A form with a page on it, as the settings pages sit on their tab sheets, and
// the keyboard and mouse messages a user's actions produce.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "win32/application.h"
#include "win32/form.h"
#include "win32/panel.h"

namespace controltest {

class TestForm : public ui::Form {
public:
    TestForm() { CreateForm(L"ControlTestForm", u"テスト", 420, 340); }
    ~TestForm() override { Destroy(); }
};

// Application, form and a page filling the form, shown and active.
struct Page {
    ui::Application app{u"テスト"};
    TestForm form;
    ui::Panel panel;

    Page() {
        panel.Create(form.Handle());
        panel.SetBounds(0, 0, form.Scale(420), form.Scale(340));
        form.Show();
        ::SetForegroundWindow(form.Handle());
    }
    HWND Parent() const { return panel.Handle(); }
};

// The start of a control's tests: a shown page, and on it one Control made
// with the given arguments after the parent, for each test to place and use.
template <class Control>
class ControlOnPage : public testing::Test {
protected:
    template <class... CreateArguments>
    explicit ControlOnPage(CreateArguments&&... arguments) {
        control.Create(page.Parent(), std::forward<CreateArguments>(arguments)...);
    }

    Page page;
    Control control;
};

// A key pressed and released while target has the focus.
inline void PressKey(HWND target, UINT vk) {
    ::SetFocus(target);
    const UINT scan = ::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    ::SendMessageW(target, WM_KEYDOWN, vk, 1 | (scan << 16));
    ::SendMessageW(target, WM_KEYUP, vk, 1 | (scan << 16) | (1u << 30) | (1u << 31));
}

// Characters typed into target, as TranslateMessage delivers them.
inline void TypeText(HWND target, std::u16string_view text) {
    ::SetFocus(target);
    for (char16_t c : text) {
        ::SendMessageW(target, WM_CHAR, c, 1);
    }
}

// A left click at a point of target's client area.
inline void Click(HWND target, int x, int y) {
    ::SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::SendMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// Tab pressed in a form, as the application's message loop handles it.
inline void PressTab(HWND form) {
    MSG msg{};
    msg.hwnd = ::GetFocus();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_TAB;
    msg.lParam = 1;
    ::IsDialogMessageW(form, &msg);
}

}  // namespace controltest
