#include "win32/thread.h"

#include <windows.h>

#include "win32/application.h"
#include "win32/trace.h"

namespace ui {

namespace {
std::atomic<int> gFailingStarts{0};
}  // namespace

void Thread::FailNextStarts(int count) {
    gFailingStarts = count;
}

void Thread::Forget(Thread* self) {
    if (self->fSlot) {
        const std::lock_guard guard(self->fSlot->lock);
        self->fSlot->worker = nullptr;
    }
}

bool Thread::Start() {
    int failing = gFailingStarts.load();
    while (failing > 0 && !gFailingStarts.compare_exchange_weak(failing, failing - 1)) {
    }
    HANDLE handle = failing > 0 ? nullptr : ::CreateThread(nullptr, 0, &Thread::Run, this, CREATE_SUSPENDED, nullptr);
    if (!handle) {
        TraceError(u"CreateThread", failing > 0 ? 0 : ::GetLastError());
        Forget(this);
        delete this;
        return false;
    }
    ::ResumeThread(handle);
    ::CloseHandle(handle);  // the thread runs on; nobody waits for it
    return true;
}

unsigned long __stdcall Thread::Run(void* param) {
    auto* self = static_cast<Thread*>(param);
    try {
        self->Execute();
    } catch (...) {
        TraceException(u"Thread::Execute");
        // A failing body ends quietly; its owner learns of the end below.
    }
    // The handler is looked at on the UI thread, where its owner may have
    // taken it away meanwhile. At the very end of the program no application
    // is left to run it.
    if (Application* app = Application::TryInstance()) {
        try {
            app->Synchronize([self] {
                if (self->OnTerminate) {
                    self->OnTerminate();
                }
            });
        } catch (...) {
            TraceException(u"Thread::OnTerminate");
        }
    }
    Forget(self);
    delete self;
    return 0;
}

}  // namespace ui
