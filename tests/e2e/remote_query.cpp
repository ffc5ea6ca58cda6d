#include "remote_query.h"

#include <commctrl.h>

#include <string_view>
#include <vector>

#include "menu_text_hook.h"
#include "win32/unique_handle.h"
#include "win32/window_enum.h"
#include "wine_test_support.h"

namespace {

// A block of memory in another process, for a control there to write into.
class RemoteMemory {
public:
    // The process handle is borrowed and must stay open as long as this object, whose destructor
    // frees through it. If the allocation fails the address is null, and Write and Read return
    // false.
    RemoteMemory(HANDLE process, std::size_t size)
        : fProcess(process),
          fAddress(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}
    ~RemoteMemory() {
        if (fAddress) {
            ::VirtualFreeEx(fProcess, fAddress, 0, MEM_RELEASE);
        }
    }
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;

    void* Address() const { return fAddress; }
    bool Write(const void* data, std::size_t size) const {
        SIZE_T moved = 0;
        return fAddress && ::WriteProcessMemory(fProcess, fAddress, data, size, &moved);
    }
    bool Read(void* data, std::size_t size) const {
        SIZE_T moved = 0;
        return fAddress && ::ReadProcessMemory(fProcess, fAddress, data, size, &moved);
    }

private:
    HANDLE fProcess;
    void* fAddress;
};

constexpr int kMaxCaption = 260;

// A caption asked of a common control of another process: the item that
// describes the question and the text the control writes back, both in that
// process's memory. point_at aims the item at the remote text.
template <typename Item, typename PointAt>
std::wstring AskCaption(HANDLE process, HWND control, UINT message, WPARAM wparam, PointAt point_at) {
    // One block holds both parts, so a single write and a single read carry them. The control
    // reads the item by its own layout, so both processes need the same pointer size.
    struct Block {
        Item item;
        wchar_t text[kMaxCaption];
    };
    const RemoteMemory remote(process, sizeof(Block));
    auto* remote_block = static_cast<Block*>(remote.Address());
    Block local{};
    point_at(local.item, remote_block ? remote_block->text : nullptr, kMaxCaption);
    if (!remote.Write(&local, sizeof local)) {
        return {};
    }
    SendTo(control, message, wparam, reinterpret_cast<LPARAM>(&remote_block->item));
    remote.Read(&local, sizeof local);
    // Caps a caption at 259 characters and keeps the conversion to a string inside the array.
    local.text[kMaxCaption - 1] = L'\0';
    return local.text;
}

struct HookTraits {
    using Handle = HHOOK;
    static Handle Empty() { return nullptr; }
    static void Free(Handle h) { ::UnhookWindowsHookEx(h); }
};

}  // namespace

LRESULT SendTo(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Stays 0 when the message fails or times out, so callers cannot tell that from an answer of
    // 0.
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, 5000, &result);
    return static_cast<LRESULT>(result);
}

std::wstring EditText(HWND edit) {
    const auto length = static_cast<std::size_t>(SendTo(edit, WM_GETTEXTLENGTH, 0, 0));
    std::vector<wchar_t> buffer(length + 1);
    SendTo(edit, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    return buffer.data();
}

// Some messages read their question from the RECT: LVM_GETSUBITEMRECT takes the column from top. A
// control that does not answer gives in back unchanged, a failed write an all-zero RECT.
RECT AskRect(HANDLE process, HWND control, UINT message, WPARAM wparam, RECT in) {
    const RemoteMemory remote(process, sizeof(RECT));
    if (!remote.Write(&in, sizeof in)) {
        return {};
    }
    SendTo(control, message, wparam, reinterpret_cast<LPARAM>(remote.Address()));
    RECT out{};
    remote.Read(&out, sizeof out);
    return out;
}

std::vector<std::wstring> TooltipTexts() {
    std::vector<HWND> tooltips;
    ui::ForEachTopLevelWindow([&](HWND window) {
        if (testsupport::ClassOf(window) == TOOLTIPS_CLASSW) {
            tooltips.push_back(window);
        }
        return true;
    });
    std::vector<std::wstring> texts;
    for (HWND tooltip : tooltips) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(tooltip, &pid);
        if (pid == ::GetCurrentProcessId()) {
            continue;
        }
        const ui::KernelHandle process(
            ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid));
        if (!process) {
            continue;
        }
        const auto count = static_cast<int>(SendTo(tooltip, TTM_GETTOOLCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            texts.push_back(AskCaption<TTTOOLINFOW>(process.Get(), tooltip, TTM_ENUMTOOLSW, i,
                                                    [](TTTOOLINFOW& t, wchar_t* text, int) {
                                                        t.cbSize = sizeof t;
                                                        t.lpszText = text;
                                                    }));
        }
    }
    return texts;
}

std::vector<std::wstring> TabCaptions(HANDLE process, HWND tabs) {
    std::vector<std::wstring> captions;
    const auto count = static_cast<int>(SendTo(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // A caption that cannot be read is still added, as an empty string, so index i stays tab
        // i.
        captions.push_back(AskCaption<TCITEMW>(process, tabs, TCM_GETITEMW, i, [](TCITEMW& t, wchar_t* text, int size) {
            t.mask = TCIF_TEXT;
            t.pszText = text;
            t.cchTextMax = size;
        }));
    }
    return captions;
}

std::vector<std::wstring> ColumnCaptions(HANDLE process, HWND list) {
    std::vector<std::wstring> captions;
    // The columns are counted by the header control. A list without one gives null; the count is
    // then 0 and no captions come back.
    const auto header = reinterpret_cast<HWND>(SendTo(list, LVM_GETHEADER, 0, 0));
    const auto count = static_cast<int>(SendTo(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        captions.push_back(
            AskCaption<LVCOLUMNW>(process, list, LVM_GETCOLUMNW, i, [](LVCOLUMNW& c, wchar_t* text, int size) {
                c.mask = LVCF_TEXT;
                c.pszText = text;
                c.cchTextMax = size;
            }));
    }
    return captions;
}

std::wstring CellText(HANDLE process, HWND list, int row, int column) {
    // The row travels in wparam and the message asks for text alone, so no mask is set. Column 0
    // is the item's own text.
    return AskCaption<LVITEMW>(process, list, LVM_GETITEMTEXTW, row, [column](LVITEMW& item, wchar_t* text, int size) {
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = size;
    });
}

std::vector<std::wstring> ComboItems(HWND combo) {
    // The system carries a combo box's item texts between processes itself.
    std::vector<std::wstring> items;
    const auto count = static_cast<int>(SendTo(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const auto length = SendTo(combo, CB_GETLBTEXTLEN, i, 0);
        // CB_ERR is -1: without the clamp, -1 + 1 would make an empty buffer with no zero to read.
        // A length of 5 gives 6.
        std::vector<wchar_t> text(static_cast<std::size_t>(length > 0 ? length : 0) + 1);
        SendTo(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        items.emplace_back(text.data());
    }
    return items;
}

std::vector<std::wstring> MenuItems(HWND popup) {
    // Another process's menu cannot be read from here: a hook in the menu's
    // thread reads it there, into memory of that process.
    DWORD process_id = 0;
    const DWORD thread = ::GetWindowThreadProcessId(popup, &process_id);
    // Declared before the hook, so destroyed after it: the hook is removed before its library is
    // unloaded here.
    const ui::UniqueHandle<ui::ModuleTraits> module(
        ::LoadLibraryW(testsupport::WindowsPathFromUnixPath(MENU_TEXT_HOOK_UNIX_PATH).c_str()));
    const auto proc =
        module ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(::GetProcAddress(module.Get(), kMenuTextHookProc)))
               : nullptr;
    // WH_CALLWNDPROC sees sent messages, not posted ones, so the request below has to be sent.
    const ui::UniqueHandle<HookTraits> hook(proc ? ::SetWindowsHookExW(WH_CALLWNDPROC, proc, module.Get(), thread)
                                                 : nullptr);
    const ui::KernelHandle process(
        ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process_id));
    if (!hook || !process) {
        return {};
    }
    constexpr int kSize = 4096;
    const RemoteMemory remote(process.Get(), kSize * sizeof(wchar_t));
    std::vector<wchar_t> text(kSize);
    if (!remote.Write(text.data(), text.size() * sizeof(wchar_t))) {
        return {};
    }
    SendTo(popup, ::RegisterWindowMessageW(kReadMenuItemsMessage), reinterpret_cast<WPARAM>(remote.Address()), kSize);
    remote.Read(text.data(), text.size() * sizeof(wchar_t));
    text.back() = L'\0';
    std::vector<std::wstring> items;
    std::wstring_view rest(text.data());
    // Only text ended by a line feed counts: "Open\n\nExit\n" gives "Open", "" and "Exit", and an
    // empty buffer gives no items.
    for (auto end = rest.find(L'\n'); end != std::wstring_view::npos; end = rest.find(L'\n')) {
        items.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    return items;
}
