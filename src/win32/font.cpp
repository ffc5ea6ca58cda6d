/*
 * Creates GDI fonts by face name or from an existing font, and queries installed faces and font
 * heights. Heights go in negated and FontHeight drops the sign, so a size survives the round trip.
 */
#include "win32/font.h"

#include <algorithm>
#include <cstdlib>

namespace ui {

FontHandle CreateFontOfHeight(std::u16string_view face, int pixel_height) {
    LOGFONTW font{};
    font.lfHeight = -pixel_height;  // negative: character height
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    // A longer name is cut to 31 units; the zeroed structure supplies the terminator.
    const size_t n = std::min(face.size(), static_cast<size_t>(LF_FACESIZE - 1));
    std::copy_n(face.data(), n, reinterpret_cast<char16_t*>(font.lfFaceName));
    return FontHandle(::CreateFontIndirectW(&font));
}

FontHandle CreateResizedFont(HFONT base, int pixel_height) {
    LOGFONTW font{};
    if (!base || ::GetObjectW(base, sizeof font, &font) != sizeof font) {
        return FontHandle();
    }
    font.lfHeight = -pixel_height;
    // Zero lets GDI choose the width that suits the new height; the base font's own width could
    // distort the characters.
    font.lfWidth = 0;
    return FontHandle(::CreateFontIndirectW(&font));
}

namespace {
// The first family reported is enough.
int CALLBACK MarkFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found_flag) {
    *reinterpret_cast<bool*>(found_flag) = true;
    // Zero ends the enumeration.
    return 0;
}
}  // namespace

bool FontFaceInstalled(std::u16string_view face) {
    // Refused, not cut: a shortened name could match a different face.
    if (face.empty() || face.size() >= LF_FACESIZE) {
        return false;
    }
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    std::copy(face.begin(), face.end(), reinterpret_cast<char16_t*>(wanted.lfFaceName));
    const WindowDc screen(nullptr);
    bool found = false;
    ::EnumFontFamiliesExW(screen.Get(), &wanted, &MarkFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

int FontHeight(HFONT font) {
    LOGFONTW info{};
    if (!font || ::GetObjectW(font, sizeof info, &info) != sizeof info) {
        return 0;
    }
    return std::abs(static_cast<int>(info.lfHeight));
}

}  // namespace ui
