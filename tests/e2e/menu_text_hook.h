#pragma once

// The message that menu_text_hook.dll answers in the program it is loaded into.
inline constexpr wchar_t kReadMenuItemsMessage[] = L"e2e.ReadMenuItems";
inline constexpr char kMenuTextHookProc[] = "MenuTextHook";
