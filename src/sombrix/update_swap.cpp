#include "sombrix/update_swap.h"

#include <windows.h>

#include <algorithm>

#include "core/contained_path.h"
#include "core/path_text.h"
#include "core/update_batch.h"
#include "core/update_names.h"
#include "win32/code_page.h"
#include "win32/file_io.h"
#include "win32/guarded_target.h"
#include "win32/process.h"
#include "win32/file_writer.h"
#include "win32/trace.h"
#include "win32/wide.h"

namespace sombrix {

UpdateSwap::UpdateSwap(std::u16string exe_path)
    : fExePath(std::move(exe_path)), fBatchPath(core::UpdateNames(fExePath).BatchPath()) {}

UpdateSwap::~UpdateSwap() {
    Discard();
}

bool UpdateSwap::Write() {
    const std::u16string_view exe_name = core::FileNameOf(fExePath);
    const std::u16string system_folder = ui::SystemFolder();
    if (exe_name.size() == fExePath.size() || system_folder.empty()) {
        ui::Trace(u"UpdateSwap " + fExePath, u"no folder to swap in, or no system folder");
        return false;  // a bare name: no folder to swap it in
    }
    // The console reads the batch in its own code page: a name that does not
    // survive the trip gets no batch, rather than one that renames the wrong file.
    const auto batch = core::UpdateBatchText(exe_name, system_folder);
    if (!batch) {
        ui::Trace(u"UpdateSwap " + fExePath, u"the name cannot stand quoted in a batch");
        return false;
    }
    const auto text = ui::EncodeExactly(*batch, ui::ConsoleCodePage());
    if (!text) {
        ui::Trace(u"UpdateSwap " + fExePath, u"the name does not survive the console's code page");
        return false;
    }
    fWritten = true;  // from here on, whatever stands under the name is ours
    if (!WriteAndHold(*text)) {
        Discard();
        return false;
    }
    return true;
}

bool UpdateSwap::WriteAndHold(const std::vector<std::uint8_t>& text) {
    // Written beside it and renamed onto the name: whatever stood there (a
    // link among them) is replaced itself, never what it points at.
    ui::ReplacingFileWriter file(fBatchPath);
    if (!file.Write(text) || !file.Commit()) {
        ui::TraceError(u"UpdateSwap: writing " + fBatchPath, file.Error());
        return false;
    }
    // Held from here until this process ends: readable by the interpreter,
    // but nobody may write, rename or delete it. What it holds is read back
    // through the handle, so a batch swapped in before the hold is refused.
    fHeld = ui::FileHandle(::CreateFileW(ui::W(fBatchPath), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!fHeld) {
        ui::TraceError(u"UpdateSwap: holding " + fBatchPath, ::GetLastError());
        return false;
    }
    std::u16string folder(core::FolderOf(fExePath));
    folder = ui::FinalPathOf(folder.ends_with(u':') ? folder + u"\\" : folder);  // "E:" alone: the current folder
    BY_HANDLE_FILE_INFORMATION info{};
    std::vector<std::uint8_t> back(text.size() + 1);
    DWORD read = 0;
    if (!::GetFileInformationByHandle(fHeld.Get(), &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
        !::ReadFile(fHeld.Get(), back.data(), static_cast<DWORD>(back.size()), &read, nullptr) ||
        !std::equal(text.begin(), text.end(), back.begin(), back.begin() + read) || read != text.size() ||
        !core::PathLiesInside(ui::FinalPathOf(fBatchPath), folder)) {
        ui::Trace(u"UpdateSwap " + fBatchPath, u"replaced by another file before it was held: refused");
        fHeld.Reset();
        return false;
    }
    return true;
}

ui::KernelHandle UpdateSwap::StartBatch(const std::u16string& argument) const {
    if (!fWritten) {
        return {};
    }
    const auto command = core::UpdateBatchCommand(ui::SystemFolder(), core::FolderWithSeparatorOf(fExePath), argument);
    if (!command) {
        ui::Trace(u"UpdateSwap " + fExePath, u"the folder cannot stand quoted on the command line");
        return {};
    }
    return ui::StartHidden(command->Application, command->CommandLine, command->WorkingDirectory,
                           {std::u16string(core::kBatchPathVariable), command->BatchPath});
}

ui::KernelHandle UpdateSwap::StartCheck() const {
    return StartBatch(std::u16string(core::kBatchCheckArgument));
}

bool UpdateSwap::CheckPassed(unsigned long exit_code) {
    return exit_code == core::kBatchCheckPassed;
}

bool UpdateSwap::Start() {
    if (!StartBatch(u"")) {
        Discard();
        return false;
    }
    fWritten = false;  // the batch's own now: it removes itself
    return true;
}

void UpdateSwap::Discard() {
    if (fWritten) {
        fHeld.Reset();
        ::DeleteFileW(ui::W(fBatchPath));
        fWritten = false;
    }
}

}  // namespace sombrix
