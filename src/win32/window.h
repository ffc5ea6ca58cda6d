#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace ui {

// Base of every window object. Our own window classes get their messages
// through HandleMessage; system controls are subclassed so that the object
// learns when its window dies, and their notifications, which Windows sends to
// the parent, are passed back to the control object (OnCommand, OnNotify,
// OnScroll). The window is destroyed with the object.
class Window {
public:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    HWND Handle() const { return fHandle; }
    bool Exists() const { return fHandle != nullptr; }

    void SetBounds(int x, int y, int width, int height);
    void SetVisible(bool visible);
    bool Visible() const;
    void SetEnabled(bool enabled);
    bool Enabled() const;
    void SetText(std::u16string_view text);
    std::u16string Text() const;
    void SetFont(HFONT font);
    void Destroy();

    // The object behind a window created by this library, or null.
    static Window* FromHandle(HWND handle);

protected:
    Window() = default;

    // A window of our own class (registered on first use).
    void CreateCustom(const wchar_t* class_name, DWORD style, DWORD ex_style, HWND parent,
                      std::u16string_view text, int x = CW_USEDEFAULT, int y = CW_USEDEFAULT,
                      int width = CW_USEDEFAULT, int height = CW_USEDEFAULT);
    // A child window of a system class (button, tab control, ...).
    void CreateControl(const wchar_t* system_class, DWORD style, DWORD ex_style, HWND parent,
                       std::u16string_view text = {});

    virtual LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT DefaultHandler(UINT message, WPARAM wparam, LPARAM lparam);

    // Notifications of this control, passed back from its parent. True when handled.
    virtual bool OnCommand(WORD /*code*/) { return false; }
    virtual bool OnNotify(NMHDR* /*header*/, LRESULT& /*result*/) { return false; }
    virtual bool OnScroll(WORD /*code*/) { return false; }
    // The window is gone (WM_NCDESTROY); the handle is already cleared.
    virtual void OnDestroyed() {}

    // Hands WM_COMMAND / WM_NOTIFY / WM_HSCROLL / WM_VSCROLL to the child's object.
    // Our own window classes do this for every message; a system control that
    // holds other controls (a group box) calls it from its HandleMessage.
    static bool ReflectToChild(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);

private:
    void Attach(HWND handle);
    void Detach();

    static LRESULT CALLBACK CustomProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    static LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                        UINT_PTR id, DWORD_PTR data);

    HWND fHandle = nullptr;
    bool fSubclassed = false;
};

// The font a control placed on parent takes: that of the nearest window,
// parent itself or one of its ancestors up to the form, that has one (a frame
// with a font of its own, or the form).
HFONT InheritedFont(HWND parent);

}  // namespace ui
