#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// Replaces the clipboard's content with the text (an empty text too); false
// when the clipboard could not be opened.
bool SetClipboardText(HWND owner, std::u16string_view text);
// The clipboard's text, or nothing when it holds none.
std::optional<std::u16string> ClipboardText(HWND owner);

}  // namespace ui
