#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "win32/window.h"

namespace ui {

class Form;

// The process's application object: its title, a hidden window that owns the
// message boxes and takes calls handed over from worker threads, and the
// message loop. One per process, created first on the UI thread.
class Application : private Window {
public:
    explicit Application(std::u16string_view title);
    ~Application() override;

    static Application& Instance();
    // Null once the application object is gone.
    static Application* TryInstance();

    const std::u16string& Title() const { return fTitle; }
    HWND Handle() const { return Window::Handle(); }

    // When this form is destroyed the message loop ends.
    void SetMainForm(Form* form) { fMainForm = form; }
    Form* MainForm() const { return fMainForm; }

    // Runs the message loop until the main form is gone or Terminate is called.
    int Run();
    void Terminate();

    // A message box owned by the application window, captioned with the title.
    int ShowMessageBox(std::u16string_view text, UINT flags);

    // From a worker thread: runs call on the UI thread and returns when it has
    // run. An exception thrown by call is thrown again here. False when the UI
    // thread no longer takes calls (the application is ending).
    bool Synchronize(const std::function<void()>& call);

    void MainFormDestroyed(Form* form);

private:
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    // Runs every hand-over that waits, in the order they came.
    void RunPendingHandOvers();

    std::u16string fTitle;
    Form* fMainForm = nullptr;
    DWORD fThreadId = 0;
    bool fComInitialized = false;
};

}  // namespace ui
