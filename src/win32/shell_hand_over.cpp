#include "win32/shell_hand_over.h"

#include <windows.h>

#include <exdisp.h>
#include <oleauto.h>
#include <servprov.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "win32/com_ptr.h"
#include "win32/trace.h"
#include "win32/wide.h"

namespace ui {

namespace {

// One owned VARIANT holding a string (or nothing: VT_EMPTY).
class VariantText {
public:
    VariantText() { ::VariantInit(&fValue); }
    explicit VariantText(const std::u16string& text) : VariantText() {
        fValue.vt = VT_BSTR;
        fValue.bstrVal = ::SysAllocStringLen(W(text), static_cast<UINT>(text.size()));
    }
    ~VariantText() { ::VariantClear(&fValue); }
    VariantText(const VariantText&) = delete;
    VariantText& operator=(const VariantText&) = delete;
    const VARIANT& Get() const { return fValue; }
    bool Valid() const { return fValue.vt != VT_BSTR || fValue.bstrVal != nullptr; }

private:
    VARIANT fValue;
};

// Each step traces its own failure: which one the shell refused says why.
bool Succeeded(const char16_t* step, HRESULT result, bool has_object = true) {
    if (FAILED(result) || !has_object) {
        TraceStatus(step, FAILED(result) ? result : E_NOINTERFACE);
        return false;
    }
    return true;
}

// The desktop's folder view, whose Application is the shell's own
// IShellDispatch: its ShellExecute runs inside Explorer, with Explorer's token.
ComPtr<IShellDispatch2> DesktopShellDispatch() {
    ComPtr<IShellWindows> windows;
    if (!Succeeded(u"CoCreateInstance ShellWindows",
                   ::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                      windows.ReceiveVoid()))) {
        return {};
    }
    VARIANT desktop;
    ::VariantInit(&desktop);
    desktop.vt = VT_I4;
    desktop.lVal = CSIDL_DESKTOP;
    VARIANT empty;
    ::VariantInit(&empty);
    long window = 0;
    ComPtr<IDispatch> found;
    const HRESULT find =
        windows->FindWindowSW(&desktop, &empty, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH, found.Receive());
    // S_FALSE: no desktop window is registered.
    if (!Succeeded(u"IShellWindows::FindWindowSW", find, find == S_OK && found)) {
        return {};
    }
    ComPtr<IServiceProvider> services;
    ComPtr<IShellBrowser> browser;
    ComPtr<IShellView> view;
    ComPtr<IDispatch> background;
    ComPtr<IShellFolderViewDual> folder_view;
    ComPtr<IDispatch> application;
    ComPtr<IShellDispatch2> shell;
    if (!Succeeded(u"QueryInterface IServiceProvider",
                   found->QueryInterface(IID_IServiceProvider, services.ReceiveVoid())) ||
        !Succeeded(u"QueryService SID_STopLevelBrowser",
                   services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.ReceiveVoid())) ||
        !Succeeded(u"IShellBrowser::QueryActiveShellView", browser->QueryActiveShellView(view.Receive()),
                   static_cast<bool>(view)) ||
        !Succeeded(u"IShellView::GetItemObject",
                   view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.ReceiveVoid())) ||
        !Succeeded(u"QueryInterface IShellFolderViewDual",
                   background->QueryInterface(IID_IShellFolderViewDual, folder_view.ReceiveVoid())) ||
        !Succeeded(u"IShellFolderViewDual::get_Application", folder_view->get_Application(application.Receive()),
                   static_cast<bool>(application)) ||
        !Succeeded(u"QueryInterface IShellDispatch2",
                   application->QueryInterface(IID_IShellDispatch2, shell.ReceiveVoid()))) {
        return {};
    }
    return shell;
}

}  // namespace

bool StartThroughDesktopShell(const std::u16string& file, const std::u16string& parameters,
                              const std::u16string& directory) {
    const ComPtr<IShellDispatch2> shell = DesktopShellDispatch();
    if (!shell) {
        return false;
    }
    BSTR name = ::SysAllocStringLen(W(file), static_cast<UINT>(file.size()));
    const VariantText arguments(parameters);
    const VariantText folder(directory);
    const VariantText verb;  // the default action: open, with the shell's own rights
    VARIANT show;
    ::VariantInit(&show);
    show.vt = VT_I4;
    show.lVal = SW_SHOWNORMAL;
    if (!name || !arguments.Valid() || !folder.Valid()) {
        ::SysFreeString(name);
        TraceStatus(u"SysAllocStringLen", E_OUTOFMEMORY);
        return false;
    }
    const HRESULT started = shell->ShellExecute(name, arguments.Get(), folder.Get(), verb.Get(), show);
    ::SysFreeString(name);
    return Succeeded(u"IShellDispatch2::ShellExecute", started);
}

}  // namespace ui
