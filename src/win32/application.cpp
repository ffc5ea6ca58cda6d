#include "win32/application.h"

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <exception>

#include "core/check.h"
#include "win32/form.h"
#include "win32/trace.h"
#include "win32/unique_handle.h"
#include "win32/wide.h"

namespace ui {

namespace {
constexpr UINT kSynchronizeMessage = WM_APP + 0x100;
std::atomic<Application*> gInstance{nullptr};

struct HandOver {
    const std::function<void()>* call;
    std::exception_ptr error;
    HANDLE done;
};

// The hand-overs waiting for the UI thread. They live here, not in a message:
// a modal loop that ends may drop the message it took last, and a dropped
// message must not lose a call. The message only wakes the UI thread, and a
// waiting worker posts it again now and then. Process-lifetime, like the
// event below, so that a late worker never touches a destroyed object.
std::mutex& PendingLock() {
    static std::mutex lock;
    return lock;
}
std::deque<HandOver*>& Pending() {
    static std::deque<HandOver*> pending;
    return pending;
}

// How often a waiting worker wakes the UI thread again.
constexpr DWORD kWakeAgainMs = 100;

// Set once the application object goes: whoever still waits for a hand-over
// stops waiting. Never closed, so a late waiter always has it.
HANDLE ClosedEvent() {
    static const HANDLE closed = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return closed;
}

// A GUI program has no console: a broken precondition goes where a debugger
// or a trace tool sees it.
void ReportToDebugger(const char* message) { ::OutputDebugStringA(message); }
}  // namespace

Application::Application(std::u16string_view title) : fTitle(title), fThreadId(::GetCurrentThreadId()) {
    core::SetAssertionReporter(&ReportToDebugger);
    gInstance = this;
    ::ResetEvent(ClosedEvent());
    // The shell (shortcuts, ShellExecuteEx) wants COM on the UI thread.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    fComInitialized = SUCCEEDED(com);
    if (!fComInitialized) {
        TraceStatus(u"CoInitializeEx", com);
    }
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof icc;
    icc.dwICC = ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS;
    ::InitCommonControlsEx(&icc);
    // Hidden and never shown: it owns message boxes and receives hand-overs.
    CreateCustom(L"ui.Application", WS_POPUP, WS_EX_TOOLWINDOW, nullptr, fTitle, 0, 0, 0, 0);
}

Application::~Application() {
    ::SetEvent(ClosedEvent());
    Destroy();
    if (gInstance == this) {
        gInstance = nullptr;
    }
    if (fComInitialized) {
        ::CoUninitialize();
    }
}

Application& Application::Instance() {
    Application* instance = gInstance;
    SOMBRIX_ASSERT(instance != nullptr);
    return *instance;
}

Application* Application::TryInstance() { return gInstance; }

int Application::Run() {
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Tab and arrow keys move between the controls of our forms.
        HWND root = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        Window* const root_window = root ? Window::FromHandle(root) : nullptr;
        if (msg.message == WM_KEYDOWN) {
            auto* const form = dynamic_cast<Form*>(root_window);
            if (form && form->ShortcutKey(static_cast<UINT>(msg.wParam))) {
                continue;
            }
        }
        if (root_window && ::IsDialogMessageW(root, &msg)) {
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

void Application::Terminate() { ::PostThreadMessageW(fThreadId, WM_QUIT, 0, 0); }

void Application::MainFormDestroyed(Form* form) {
    if (form == fMainForm) {
        fMainForm = nullptr;
        ::PostQuitMessage(0);
    }
}

int Application::ShowMessageBox(std::u16string_view text, UINT flags) {
    const std::u16string body(text);
    return ::MessageBoxW(Handle(), W(body), W(fTitle), flags);
}

bool Application::Synchronize(const std::function<void()>& call) {
    // Posted, not sent: the call runs when the UI thread takes its next
    // message, also inside its modal loops, but never in the middle of a
    // SendMessage of its own to another thread or process, which would run
    // it between two steps of whatever the UI thread was doing.
    const KernelHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!done) {
        TraceError(u"CreateEventW for a hand-over", ::GetLastError());
    }
    HWND window = Handle();
    if (!done || !window) {
        return false;
    }
    HandOver handover{&call, nullptr, done.Get()};
    {
        std::lock_guard guard(PendingLock());
        Pending().push_back(&handover);
    }
    const HANDLE waits[] = {done.Get(), ClosedEvent()};
    DWORD woke = WAIT_TIMEOUT;
    while (woke == WAIT_TIMEOUT) {
        ::PostMessageW(window, kSynchronizeMessage, 0, 0);
        woke = ::WaitForMultipleObjects(2, waits, FALSE, kWakeAgainMs);
    }
    if (woke == WAIT_FAILED) {
        TraceError(u"WaitForMultipleObjects for a hand-over", ::GetLastError());
    }
    if (woke != WAIT_OBJECT_0) {
        // The application ended before it ran the call, or waiting failed.
        std::lock_guard guard(PendingLock());
        auto& pending = Pending();
        pending.erase(std::remove(pending.begin(), pending.end(), &handover), pending.end());
        return ::WaitForSingleObject(done.Get(), 0) == WAIT_OBJECT_0;
    }
    if (handover.error) {
        std::rethrow_exception(handover.error);
    }
    return true;
}

void Application::RunPendingHandOvers() {
    for (;;) {
        HandOver* handover = nullptr;
        {
            std::lock_guard guard(PendingLock());
            if (Pending().empty()) {
                return;
            }
            handover = Pending().front();
            Pending().pop_front();
        }
        try {
            (*handover->call)();
        } catch (...) {
            TraceException(u"Application hand-over");
            // Passed on to the worker that handed it over, which decides what it means.
            handover->error = std::current_exception();
        }
        ::SetEvent(handover->done);
    }
}

LRESULT Application::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kSynchronizeMessage) {
        RunPendingHandOvers();
        return 0;
    }
    return DefaultHandler(message, wparam, lparam);
}

}  // namespace ui
