#pragma once

#include <windows.h>

#include <utility>

namespace ui {

// Owns one OS handle; Traits names the empty value and how to free it.
template <typename Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle h) : fHandle(h) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : fHandle(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    ~UniqueHandle() { Reset(); }

    Handle Get() const { return fHandle; }
    explicit operator bool() const { return fHandle != Traits::Empty(); }
    Handle Release() { return std::exchange(fHandle, Traits::Empty()); }
    void Reset(Handle h = Traits::Empty()) {
        if (fHandle != Traits::Empty()) {
            Traits::Free(fHandle);
        }
        fHandle = h;
    }

private:
    Handle fHandle = Traits::Empty();
};

struct KernelHandleTraits {
    using Handle = HANDLE;
    static Handle Empty() { return nullptr; }
    static void Free(Handle h) { ::CloseHandle(h); }
};
// CreateFile reports failure as INVALID_HANDLE_VALUE, not null.
struct FileHandleTraits {
    using Handle = HANDLE;
    static Handle Empty() { return INVALID_HANDLE_VALUE; }
    static void Free(Handle h) { ::CloseHandle(h); }
};
// A FindFirstFile search; failure is INVALID_HANDLE_VALUE as well.
struct FindTraits {
    using Handle = HANDLE;
    static Handle Empty() { return INVALID_HANDLE_VALUE; }
    static void Free(Handle h) { ::FindClose(h); }
};
template <typename T>
struct GdiObjectTraits {
    using Handle = T;
    static Handle Empty() { return nullptr; }
    static void Free(Handle h) { ::DeleteObject(h); }
};
struct IconTraits {
    using Handle = HICON;
    static Handle Empty() { return nullptr; }
    static void Free(Handle h) { ::DestroyIcon(h); }
};
struct MenuTraits {
    using Handle = HMENU;
    static Handle Empty() { return nullptr; }
    static void Free(Handle h) { ::DestroyMenu(h); }
};
struct MemoryDcTraits {
    using Handle = HDC;
    static Handle Empty() { return nullptr; }
    static void Free(Handle h) { ::DeleteDC(h); }
};
struct ModuleTraits {
    using Handle = HMODULE;
    static Handle Empty() { return nullptr; }
    static void Free(Handle h) { ::FreeLibrary(h); }
};
struct RegistryKeyTraits {
    using Handle = HKEY;
    static Handle Empty() { return nullptr; }
    static void Free(Handle h) { ::RegCloseKey(h); }
};
struct WinEventHookTraits {
    using Handle = HWINEVENTHOOK;
    static Handle Empty() { return nullptr; }
    static void Free(Handle h) { ::UnhookWinEvent(h); }
};
// The handles of WinHTTP and CNG are plain pointers; their headers stay with
// the one file that uses each, which also frees them.
struct InternetHandleTraits {
    using Handle = void*;  // HINTERNET
    static Handle Empty() { return nullptr; }
    static void Free(Handle h);
};
struct CngAlgorithmTraits {
    using Handle = void*;  // BCRYPT_ALG_HANDLE
    static Handle Empty() { return nullptr; }
    static void Free(Handle h);
};
struct CngHashTraits {
    using Handle = void*;  // BCRYPT_HASH_HANDLE
    static Handle Empty() { return nullptr; }
    static void Free(Handle h);
};
struct CngKeyTraits {
    using Handle = void*;  // BCRYPT_KEY_HANDLE
    static Handle Empty() { return nullptr; }
    static void Free(Handle h);
};

using KernelHandle = UniqueHandle<KernelHandleTraits>;
using FileHandle = UniqueHandle<FileHandleTraits>;
using FindHandle = UniqueHandle<FindTraits>;
using FontHandle = UniqueHandle<GdiObjectTraits<HFONT>>;
using BitmapHandle = UniqueHandle<GdiObjectTraits<HBITMAP>>;
using BrushHandle = UniqueHandle<GdiObjectTraits<HBRUSH>>;
using IconHandle = UniqueHandle<IconTraits>;
using MenuHandle = UniqueHandle<MenuTraits>;
using MemoryDc = UniqueHandle<MemoryDcTraits>;
using ModuleHandle = UniqueHandle<ModuleTraits>;
using RegistryKey = UniqueHandle<RegistryKeyTraits>;
using WinEventHook = UniqueHandle<WinEventHookTraits>;
using InternetHandle = UniqueHandle<InternetHandleTraits>;
using CngAlgorithmHandle = UniqueHandle<CngAlgorithmTraits>;
using CngHashHandle = UniqueHandle<CngHashTraits>;
using CngKeyHandle = UniqueHandle<CngKeyTraits>;

// A window's device context (GetDC), released to the window it came from.
// A null window is the screen.
class WindowDc {
public:
    explicit WindowDc(HWND window) : fWindow(window), fDc(::GetDC(window)) {}
    ~WindowDc() {
        if (fDc) {
            ::ReleaseDC(fWindow, fDc);
        }
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC Get() const { return fDc; }
    explicit operator bool() const { return fDc != nullptr; }

private:
    HWND fWindow;
    HDC fDc;
};

// An object selected into a device context for a while: the one it displaced
// goes back when this ends, so the object can be freed and the context be
// released as it was found. Ends before the object and the context it names.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : fDc(dc), fPrevious(dc && object ? ::SelectObject(dc, object) : nullptr) {}
    ~SelectedObject() {
        if (fPrevious && fPrevious != HGDI_ERROR) {
            ::SelectObject(fDc, fPrevious);
        }
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC fDc;
    HGDIOBJ fPrevious;
};

}  // namespace ui
