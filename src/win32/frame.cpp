#include "win32/frame.h"

#include "core/text.h"
#include "win32/dpi.h"
#include "win32/font.h"
#include "win32/window_enum.h"

namespace ui {

void Frame::CreateFrame(HWND parent, std::u16string_view face, int pixel_height) {
    // A face and size of the design belong to the Japanese texts; the others
    // read best in the form's font, the system's message font.
    if (core::CurrentLanguage() == core::Language::Japanese) {
        fFace = face;
        fPixelHeight = pixel_height;
    }
    CreateCustom(L"ui.Frame", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, parent,
                 u"", 0, 0, 0, 0);
}

void Frame::FillParent() {
    RECT r{};
    ::GetClientRect(::GetParent(Handle()), &r);
    SetBounds(0, 0, r.right, r.bottom);
}

int Frame::Scale(int pixels_at_96) const { return ScaleForDpi(pixels_at_96, DpiOf(Handle())); }

void Frame::ApplyFont() {
    ForEachChildWindow(Handle(), [](HWND child) {
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(InheritedFont(::GetParent(child))), TRUE);
        return true;
    });
}

HFONT Frame::FrameFont() {
    if (fPixelHeight <= 0) {
        return nullptr;
    }
    const UINT dpi = DpiOf(Handle());
    if (!fFont || dpi != fFontDpi) {
        const int height = ScaleForDpi(fPixelHeight, dpi);
        FontHandle font;
        if (!fFace.empty() && FontFaceInstalled(fFace)) {
            font = CreateFontOfHeight(fFace, height);
        }
        if (!font) {
            font = CreateResizedFont(InheritedFont(::GetParent(Handle())), height);
        }
        fFont = std::move(font);
        fFontDpi = dpi;
    }
    return fFont.Get();
}

LRESULT Frame::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_GETFONT:
            // Asked by every control placed on the frame (InheritedFont).
            return reinterpret_cast<LRESULT>(FrameFont());
        case WM_SETFONT:
            return 0;  // the frame keeps its own (or has none)
        case WM_SIZE:
            Layout(LOWORD(lparam), HIWORD(lparam));
            return 0;
        default:
            return DefaultHandler(message, wparam, lparam);
    }
}

}  // namespace ui
