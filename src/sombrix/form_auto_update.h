#pragma once

#include <span>
#include <string>

#include "win32/form.h"
#include "win32/label.h"

namespace sombrix {

class TAutoUpdateThread;

// The update process's window: shows the worker's progress, then starts the
// batch that swaps in the new executable, or reports a failed update and
// starts the program again as it was.
class TFormAutoUpdate : public ui::Form {
public:
    static constexpr wchar_t kClassName[] = L"TFormAutoUpdate";

    // params: "/update", the archive URL, the archive's SHA-256.
    explicit TFormAutoUpdate(std::span<const std::u16string> params);
    ~TFormAutoUpdate() override;

    std::u16string ZipURL;
    std::u16string Sha256;

    ui::Label Label_Progress;

private:
    void FormCreate(std::span<const std::u16string> params);
    void FormActivate();
    void UpdateThreadMessage(const std::u16string& message);
    void UpdateThreadTerminate(bool succeeded);
    void Fail();
    void RestartApplication();
    void WriteAndRunBatch();
    bool CanClose() override { return fThread == nullptr; }
    void Layout(int width, int height) override;
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    std::u16string RootDir;
    std::u16string ExePath;
    std::u16string Exe_Argument;
    bool fActivated = false;
    TAutoUpdateThread* fThread = nullptr;  // frees itself after UpdateThreadTerminate
};

}  // namespace sombrix
