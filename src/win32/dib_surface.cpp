/*
 * Keeps one pixel section selected in a memory DC, so GDI drawing and direct writes through the
 * pixel pointer reach the same memory. Resize() swaps in a new section, and the destructor puts
 * back the bitmap the DC started with.
 */
#include "win32/dib_surface.h"

#include "win32/trace.h"

namespace ui {

DibSurface::DibSurface() : fDc(::CreateCompatibleDC(nullptr)) {}

DibSurface::~DibSurface() {
    if (fOriginalBitmap) {
        ::SelectObject(fDc.Get(), fOriginalBitmap);  // a selected bitmap cannot be deleted
    }
}

bool DibSurface::Resize(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // positive: bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    BitmapHandle bitmap(::CreateDIBSection(fDc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) {
        TraceError(u"CreateDIBSection", ::GetLastError());
        return false;
    }
    HGDIOBJ previous = ::SelectObject(fDc.Get(), bitmap.Get());
    // Only the first successful call gets the DC's own bitmap back; later ones get the previous
    // section.
    if (!fOriginalBitmap) {
        fOriginalBitmap = previous;
    }
    fBitmap = std::move(bitmap);  // frees the old section, now deselected
    fBits = static_cast<std::uint32_t*>(bits);
    fWidth = width;
    fHeight = height;
    return true;
}

std::uint32_t* DibSurface::TopRow() const {
    // Height 3 and width 4 give an offset of 8 pixels; two steps of -4 then reach the bottom row
    // at 0.
    return fBits ? fBits + static_cast<std::ptrdiff_t>(fHeight - 1) * fWidth : nullptr;
}

}  // namespace ui
