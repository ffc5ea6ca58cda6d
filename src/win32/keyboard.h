#pragma once

namespace ui {

// Whether the key (a virtual-key code such as VK_CONTROL) was held down when
// the message being handled was sent.
bool IsKeyDown(int virtual_key);

}  // namespace ui
