/*
 * Reads and writes shortcut files through the shell's own COM object, and finds the Startup
 * folder. Reading loads the file and then queries its fields; writing sets the fields and then
 * saves. The calling thread must have COM initialised, because the object is created anew for each
 * read or write.
 */
#include "win32/shell_link.h"

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "win32/com_ptr.h"
#include "win32/trace.h"
#include "win32/wide.h"

namespace ui {

namespace {
constexpr int kPathBuffer = MAX_PATH;

// Two interfaces of one COM object: Link holds the shortcut's fields, File loads and saves them.
// Neither may be used until Create has returned true.
struct ShellLink {
    ComPtr<IShellLinkW> Link;
    ComPtr<IPersistFile> File;

    bool Create() {
        HRESULT result =
            ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, Link.ReceiveVoid());
        if (SUCCEEDED(result)) {
            result = Link->QueryInterface(IID_IPersistFile, File.ReceiveVoid());
        }
        if (FAILED(result)) {
            TraceStatus(u"ShellLink object", result);
        }
        return SUCCEEDED(result);
    }
};

std::u16string UpToNul(const wchar_t* buffer) { return U16(buffer); }

bool HasLinkExtension(std::u16string_view path) {
    // Without this check size() - 4 would wrap round for a shorter path and substr would throw.
    if (path.size() < 4) {
        return false;
    }
    std::u16string extension(path.substr(path.size() - 4));
    for (auto& c : extension) {
        // Folds ASCII letters only, which is enough to compare with the extension: ".LNK" and
        // ".Lnk" both become ".lnk".
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return extension == u".lnk";
}
}  // namespace

void ReadLinkFile(std::u16string_view path, TLinkFileInfo& info) {
    if (!HasLinkExtension(path)) {
        return;
    }
    ShellLink shortcut;
    const std::u16string file(path);
    // Leaving here keeps info untouched, as it is first assigned after the load has succeeded.
    if (!shortcut.Create() || FAILED(shortcut.File->Load(W(file), STGM_READ))) {
        return;
    }
    // The result is not looked at: the fields are read below even when the target cannot be found.
    shortcut.Link->Resolve(nullptr, SLR_ANY_MATCH);
    // Zeroed buffers make a field that its getter does not fill come out as an empty string.
    wchar_t target[kPathBuffer] = {};
    wchar_t work_dir[kPathBuffer] = {};
    wchar_t arguments[kPathBuffer] = {};
    WORD hotkey = 0;
    int show = 0;
    shortcut.Link->GetPath(target, kPathBuffer, nullptr, SLGP_UNCPRIORITY);
    shortcut.Link->GetWorkingDirectory(work_dir, kPathBuffer);
    shortcut.Link->GetArguments(arguments, kPathBuffer);
    shortcut.Link->GetHotkey(&hotkey);
    shortcut.Link->GetShowCmd(&show);
    info.Filename = UpToNul(target);
    info.WorkDir = UpToNul(work_dir);
    info.Arguments = UpToNul(arguments);
    info.Hotkey = hotkey;
    info.ShowCmd = show;
}

bool WriteLinkFile(std::u16string_view path, std::u16string_view target, std::u16string_view work_dir,
                   std::u16string_view arguments) {
    ShellLink shortcut;
    const std::u16string file(path), target_text(target), dir_text(work_dir), argument_text(arguments);
    // The page says nothing when no shortcut is made: the trace names the step.
    const auto done = [&file](std::u16string_view step, HRESULT result) {
        // Stricter than SUCCEEDED: S_FALSE, a success code, counts as a failed step here.
        if (result != S_OK) {
            TraceStatus(std::u16string(step) + u" " + file, result);
        }
        return result == S_OK;
    };
    // The chain stops at the first failure. Save comes last, so a shortcut with a field that could
    // not be set does not reach the disk.
    return shortcut.Create() && done(u"IShellLinkW::SetPath", shortcut.Link->SetPath(W(target_text))) &&
           done(u"IShellLinkW::SetWorkingDirectory", shortcut.Link->SetWorkingDirectory(W(dir_text))) &&
           done(u"IShellLinkW::SetArguments", shortcut.Link->SetArguments(W(argument_text))) &&
           done(u"IPersistFile::Save", shortcut.File->Save(W(file), FALSE));
}

std::u16string StartupFolder() {
    PIDLIST_ABSOLUTE items = nullptr;
    if (const HRESULT result = ::SHGetSpecialFolderLocation(nullptr, CSIDL_STARTUP, &items); FAILED(result) || !items) {
        TraceStatus(u"SHGetSpecialFolderLocation CSIDL_STARTUP", result);
        return {};
    }
    wchar_t path[MAX_PATH + 1] = {};
    // The list was allocated by the shell and is freed before ok is tested, so both outcomes
    // release it.
    const bool ok = ::SHGetPathFromIDListW(items, path);
    ::CoTaskMemFree(items);
    if (!ok) {
        Trace(u"SHGetPathFromIDListW", u"the Startup folder has no path");
        return {};
    }
    std::u16string folder = U16(path);
    // Trims repeated separators too, so that callers can append a backslash and a name.
    while (!folder.empty() && (folder.back() == u'\\' || folder.back() == u'/')) {
        folder.pop_back();
    }
    return folder;
}

}  // namespace ui
