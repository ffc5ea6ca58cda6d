#include "win32/guarded_target.h"

#include <windows.h>

#include "core/path_text.h"
#include "win32/trace.h"
#include "win32/wide.h"

namespace ui {

namespace {
// Folders need backup semantics to be opened at all; nothing is read.
FileHandle OpenToLookAt(const std::u16string& path, DWORD share) {
    return FileHandle(::CreateFileW(W(path), FILE_READ_ATTRIBUTES, share, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

std::u16string FinalPathOfHandle(HANDLE handle) {
    std::u16string path(MAX_PATH, u'\0');
    for (int round = 0; round < 2; ++round) {
        const DWORD size = ::GetFinalPathNameByHandleW(handle, reinterpret_cast<wchar_t*>(path.data()),
                                                       static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
        if (size == 0) {
            return {};
        }
        if (size < path.size()) {
            path.resize(size);
            return path;
        }
        path.resize(size);  // too short: size is what it needs, with its terminator
    }
    return {};
}
}  // namespace

std::u16string FinalPathOf(const std::u16string& path) {
    const FileHandle file = OpenToLookAt(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    return file ? FinalPathOfHandle(file.Get()) : std::u16string();
}

core::PathStep PathStepOf(const std::u16string& path) {
    const DWORD attributes = ::GetFileAttributesW(W(path));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return {};
    }
    return core::PathStep{true, (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0, FinalPathOf(path)};
}

GuardedTarget::GuardedTarget(const std::u16string& root, const std::u16string& relative) {
    const auto hold = [this](const std::u16string& folder) {
        const DWORD attributes = ::GetFileAttributesW(W(folder));
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            if (FileHandle held = OpenToLookAt(folder, FILE_SHARE_READ | FILE_SHARE_WRITE)) {
                fHeld.push_back(std::move(held));
            }
        }
    };
    // "E:" alone would be the current folder on E:, not its root.
    const std::u16string root_folder = root.ends_with(u':') ? root + u"\\" : root;
    hold(root_folder);
    const std::u16string root_final = FinalPathOf(root_folder);
    fRootKnown = !root_final.empty();
    // Each step is held before it is looked at, so what is checked is what stays.
    fCheck = core::CheckTarget(root, root_final, relative, [&](const std::u16string& path) {
        hold(path);
        return PathStepOf(path);
    });
}

void GuardedTarget::TraceRefusal(std::u16string_view where) const {
    if (!fRootKnown) {
        Trace(where, u"the program's folder cannot be opened");
    } else if (fCheck.Reach == core::TargetReach::ThroughLink) {
        Trace(where, u"not followed, a link on the way: " + fCheck.Step);
    } else if (fCheck.Reach == core::TargetReach::Outside) {
        Trace(where, u"refused, it resolves outside the program's folder: " + fCheck.Step);
    }
}

}  // namespace ui
