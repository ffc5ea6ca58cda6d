/*
 * Writes and reads Unicode text on the system clipboard. Both functions hold it open through a
 * scope object whose destructor closes it, so an early return does not keep other programs locked
 * out.
 */
#include "win32/clipboard.h"

#include <cstring>

#include "win32/trace.h"

namespace ui {

namespace {
// Open for as long as the object lives; another program may hold it a moment.
class OpenClipboardScope {
public:
    explicit OpenClipboardScope(HWND owner) {
        // Up to ten tries with a 10 ms sleep after each failure: a clipboard that stays busy holds
        // the caller for roughly 100 ms or more.
        for (int attempt = 0; attempt < 10 && !fOpen; ++attempt) {
            fOpen = ::OpenClipboard(owner) != FALSE;
            if (!fOpen) {
                ::Sleep(10);
            }
        }
    }
    ~OpenClipboardScope() {
        if (fOpen) {
            ::CloseClipboard();
        }
    }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
    bool Open() const { return fOpen; }

private:
    bool fOpen = false;
};
}  // namespace

// A copy that fails shows nothing; the trace says why.
bool SetClipboardText(HWND owner, std::u16string_view text) {
    OpenClipboardScope clipboard(owner);
    if (!clipboard.Open()) {
        TraceError(u"OpenClipboard", ::GetLastError());
        return false;
    }
    // Besides clearing the old content, this makes owner the clipboard's owner, so it has to come
    // before SetClipboardData.
    if (!::EmptyClipboard()) {
        TraceError(u"EmptyClipboard", ::GetLastError());
        return false;
    }
    // One unit more than the text, for the terminating zero: three characters take (3 + 1) * 2 = 8
    // bytes, an empty text 2.
    const size_t bytes = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) {
        TraceError(u"GlobalAlloc", ::GetLastError());
        return false;
    }
    if (void* target = ::GlobalLock(memory)) {
        std::memcpy(target, text.data(), text.size() * sizeof(char16_t));
        static_cast<char16_t*>(target)[text.size()] = u'\0';
        ::GlobalUnlock(memory);
    }
    if (!::SetClipboardData(CF_UNICODETEXT, memory)) {
        TraceError(u"SetClipboardData", ::GetLastError());
        ::GlobalFree(memory);  // still ours when the clipboard did not take it
        return false;
    }
    // The memory belongs to the system from here on, so it must not be freed.
    return true;
}

std::optional<std::u16string> ClipboardText(HWND owner) {
    OpenClipboardScope clipboard(owner);
    if (!clipboard.Open()) {
        return std::nullopt;
    }
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (!data) {
        return std::nullopt;
    }
    std::optional<std::u16string> text;
    // The handle stays the clipboard's, so the text is copied while the clipboard is open and the
    // handle is not freed. The copy ends at the first zero.
    if (const auto* chars = static_cast<const char16_t*>(::GlobalLock(data))) {
        text = std::u16string(chars);
        ::GlobalUnlock(data);
    }
    return text;
}

}  // namespace ui
