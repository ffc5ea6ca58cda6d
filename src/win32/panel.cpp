/*
 * Creates a container window whose WS_EX_CONTROLPARENT style lets Tab reach the controls inside
 * it.
 */
#include "win32/panel.h"

namespace ui {

void Panel::Create(HWND parent, bool visible) {
    CreateCustom(L"ui.Panel", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (visible ? WS_VISIBLE : 0),
                 WS_EX_CONTROLPARENT, parent, u"", 0, 0, 0, 0);
}

}  // namespace ui
