#include "sombrix/form_auto_update.h"

#include <vector>

#include "core/update_batch.h"
#include "sombrix/auto_update_thread.h"
#include "win32/application.h"
#include "win32/file_io.h"
#include "win32/file_writer.h"
#include "win32/font.h"
#include "win32/shell.h"
#include "win32/version_info.h"
#include "win32/wide.h"

namespace sombrix {

namespace {
constexpr int kClientWidth = 239;
constexpr int kClientHeight = 70;
constexpr int kLabelLeft = 16;
constexpr int kLabelTop = 16;
constexpr int kFontHeight = 11;
constexpr int kLabelHeight = 16;
constexpr char16_t kFailed[] = u"アップデートに失敗しました。";

std::vector<std::uint8_t> ToAnsi(const std::u16string& text) {
    const int size = ::WideCharToMultiByte(CP_ACP, 0, ui::W(text), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::vector<std::uint8_t> bytes(static_cast<size_t>(std::max(size, 0)));
    ::WideCharToMultiByte(CP_ACP, 0, ui::W(text), static_cast<int>(text.size()),
                          reinterpret_cast<char*>(bytes.data()), size, nullptr, nullptr);
    return bytes;
}
}  // namespace

TFormAutoUpdate::TFormAutoUpdate(std::span<const std::u16string> params) {
    CreateForm(kClassName, u"Kestrane 自動更新プログラム", kClientWidth, kClientHeight, 0, 0,
               WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    ::SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ui::Application::Instance().SetMainForm(this);
    Label_Progress.Create(Handle(), u"Label_Progress");
    Label_Progress.SetOwnFont(ui::FontFaceInstalled(u"Tahoma") ? ui::CreateFontOfHeight(u"Tahoma", Scale(kFontHeight))
                                                               : ui::CreateResizedFont(Font(), Scale(kFontHeight)));
    Relayout();
    FormCreate(params);
}

TFormAutoUpdate::~TFormAutoUpdate() { Destroy(); }

void TFormAutoUpdate::FormCreate(std::span<const std::u16string> params) {
    ExePath = ui::ExecutablePath();
    const size_t separator = ExePath.find_last_of(u'\\');
    RootDir = separator == std::u16string::npos ? std::u16string() : ExePath.substr(0, separator);
    Exe_Argument = ExePath.substr(separator + 1) + u" /a";
    ZipURL = params.size() > 1 ? params[1] : std::u16string();
    Sha256 = params.size() > 2 ? params[2] : std::u16string();
}

void TFormAutoUpdate::FormActivate() {
    if (fActivated) {
        return;
    }
    fActivated = true;
    if (RootDir.empty() || ExePath.empty() || ZipURL.empty()) {
        Fail();
        return;
    }
    auto* thread = new TAutoUpdateThread();
    thread->RootDir = RootDir;
    thread->ExePath = ExePath;
    thread->ZipURL = ZipURL;
    thread->Sha256 = Sha256;
    thread->Exe_Argument = Exe_Argument;
    thread->OnMessage = [this](const std::u16string& message) { UpdateThreadMessage(message); };
    thread->OnTerminate = [this, thread] { UpdateThreadTerminate(thread->Succeeded()); };
    fThread = thread;
    thread->Start(/*idle_priority=*/false);
}

void TFormAutoUpdate::UpdateThreadMessage(const std::u16string& message) { Label_Progress.SetText(message); }

void TFormAutoUpdate::UpdateThreadTerminate(bool succeeded) {
    fThread = nullptr;
    if (!succeeded) {
        Fail();
        return;
    }
    const bool new_executable = ui::FileExists(ExePath + u"_");
    if (new_executable) {
        WriteAndRunBatch();
    } else {
        RestartApplication();  // only other files changed: the program goes on as it was
    }
    Close();
}

void TFormAutoUpdate::Fail() {
    ui::Application::Instance().ShowMessageBox(kFailed, MB_OK);
    RestartApplication();
    Close();
}

void TFormAutoUpdate::RestartApplication() {
    ui::LaunchThroughShell(Handle(), ui::LaunchRequest{u"", ExePath, u"/a"});
}

void TFormAutoUpdate::WriteAndRunBatch() {
    const std::u16string exe_name = ExePath.substr(ExePath.find_last_of(u'\\') + 1);
    const std::u16string batch_path = RootDir + u"\\" + std::u16string(core::kUpdateBatchName);
    if (ui::WriteWholeFile(batch_path, ToAnsi(core::UpdateBatchText(exe_name))) != 0) {
        return;
    }
    std::u16string command = u"Cmd.exe /C \"" + batch_path + u"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    // In the program's folder: the batch names its files bare.
    if (::CreateProcessW(nullptr, ui::W(command.data()), nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE, nullptr,
                         ui::W(RootDir), &startup, &process)) {
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
}

void TFormAutoUpdate::Layout(int width, int /*height*/) {
    Label_Progress.SetBounds(Scale(kLabelLeft), Scale(kLabelTop), std::max(0, width - 2 * Scale(kLabelLeft)),
                             Scale(kLabelHeight));
}

LRESULT TFormAutoUpdate::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_ACTIVATE && LOWORD(wparam) != WA_INACTIVE) {
        // Posted: the worker starts once activation has finished.
        ::PostMessageW(Handle(), WM_APP, 0, 0);
    } else if (message == WM_APP) {
        FormActivate();
        return 0;
    }
    return Form::HandleMessage(message, wparam, lparam);
}

}  // namespace sombrix
