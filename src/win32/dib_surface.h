#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "win32/unique_handle.h"

namespace ui {

// A 32-bit bottom-up DIB section selected into its own memory DC: the source
// of a layered window update or a blit. Its pixels are addressed top row
// first through TopRow() and RowStep() (negative: the bottom row is first in
// memory), so generators write straight into the section.
class DibSurface {
public:
    DibSurface();
    ~DibSurface();
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    // A new section of this size (contents undefined). False when the system
    // has no memory for it; the old one is kept then.
    bool Resize(int width, int height);

    HDC Dc() const { return fDc.Get(); }
    int Width() const { return fWidth; }
    int Height() const { return fHeight; }
    std::uint32_t* TopRow() const;
    std::ptrdiff_t RowStep() const { return -static_cast<std::ptrdiff_t>(fWidth); }
    bool Empty() const { return fBits == nullptr; }

private:
    MemoryDc fDc;
    BitmapHandle fBitmap;
    HGDIOBJ fOriginalBitmap = nullptr;
    std::uint32_t* fBits = nullptr;
    int fWidth = 0;
    int fHeight = 0;
};

}  // namespace ui
