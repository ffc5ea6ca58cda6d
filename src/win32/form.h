#pragma once

#include <windows.h>

#include <string_view>

#include "win32/dpi.h"
#include "win32/unique_handle.h"
#include "win32/window.h"

namespace ui {

// How a modal run of a form ended.
enum class ModalResult { None, Ok, Cancel };

// A top-level window: created hidden, shown and hidden on request, asks
// CanClose before it closes, and carries the menu font for its controls.
// Sizes are given at 96 DPI and scaled to the window's monitor.
class Form : public Window {
public:
    void Show();
    void Hide();
    // Asks the form to close, as its title bar's close button does.
    void Close();
    void BringToFront();

    // Shows the form centred over owner (may be null) with owner disabled, and
    // runs until SetModalResult or the close box ends it (the close box is
    // Cancel); then enables owner again, hides the form and returns how it
    // ended. Cancel at once when the form is missing or already modal.
    ModalResult ShowModal(HWND owner);

    // A key pressed anywhere in the form, before the focused control and the
    // dialog keys (Tab, Escape, Enter) see it; true when the form took it.
    virtual bool ShortcutKey(UINT /*key*/) { return false; }

    UINT Dpi() const { return fDpi; }
    int Scale(int pixels_at_96) const { return ScaleForDpi(pixels_at_96, fDpi); }
    HFONT Font() const { return fFont.Get(); }

protected:
    Form() = default;

    void CreateForm(const wchar_t* class_name, std::u16string_view caption, int client_width,
                    int client_height, int min_width = 0, int min_height = 0,
                    DWORD style = WS_OVERLAPPEDWINDOW);

    virtual bool CanClose() { return true; }
    // The window is being destroyed; its controls still exist.
    virtual void FormDestroy() {}
    // Place the controls in the client area (width and height in pixels).
    virtual void Layout(int /*width*/, int /*height*/) {}

    // Gives every child window the font it inherits (InheritedFont).
    void ApplyFont();
    void Relayout();

    // Ends a modal run (ShowModal) with this result.
    void SetModalResult(ModalResult result);
    // The control that has the focus when a modal run starts.
    void SetActiveControl(Window* control) { fActiveControl = control; }

    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    void CenterOnDesktop();
    void CenterOver(HWND owner);

    UINT fDpi = 96;
    FontHandle fFont;
    int fMinWidth = 0;
    int fMinHeight = 0;
    bool fShownOnce = false;
    bool fInModal = false;
    ModalResult fModalResult = ModalResult::None;
    Window* fActiveControl = nullptr;
};

}  // namespace ui
