// Asking the windows of another program: with a time limit, so that a test
// never waits on a program that is busy for good, and for common controls,
// which only answer into their own process's memory, through that memory.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Sends a message to a window of another program, waiting at most 5 s.
LRESULT SendTo(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// An edit's own text: the system's copy of another process's caption does not
// follow what the control holds.
std::wstring EditText(HWND edit);

// Sends message to control with a pointer to a RECT in process (which must
// allow memory operations), holding in first; returns what the control wrote.
RECT AskRect(HANDLE process, HWND control, UINT message, WPARAM wparam, RECT in = {});

// The captions of a tab control's tabs, and of a list view's columns, asked
// through memory in process (the control's, which must allow memory operations).
std::vector<std::wstring> TabCaptions(HANDLE process, HWND tabs);
std::vector<std::wstring> ColumnCaptions(HANDLE process, HWND list);
// The text of a list view's cell, asked the same way.
std::wstring CellText(HANDLE process, HWND list, int row, int column);

// The texts of every tool of the tooltip windows of other processes than
// this one: the tips that the notification area shows over its icons among them.
std::vector<std::wstring> TooltipTexts();

// The items of a combo box, as its drop-down list shows them.
std::vector<std::wstring> ComboItems(HWND combo);

// The items of the popup menu that a "#32768" window shows: "" for a separator,
// an item's shortcut after a tab as the menu holds it.
std::vector<std::wstring> MenuItems(HWND popup);
