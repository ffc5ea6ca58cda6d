#include "win32/message_filter.h"

#include "win32/trace.h"

namespace ui {

void LetThroughFromFewerRights(HWND window, UINT message) {
    if (!::ChangeWindowMessageFilterEx(window, message, MSGFLT_ALLOW, nullptr)) {
        // The message then stays filtered, as it was.
        TraceError(u"ChangeWindowMessageFilterEx", ::GetLastError());
    }
}

}  // namespace ui
