#include "win32/named_mutex.h"

#include <algorithm>

#include "win32/trace.h"
#include "win32/wide.h"

namespace ui {

namespace {
constexpr ULONGLONG kRefusedRetryMs = 100;

// An abandoned mutex also passes to the waiting thread, so it must be released like any other.
bool Acquired(DWORD wait) {
    return wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
}
}  // namespace

NamedMutex::NamedMutex(const std::u16string& name) : fName(name) {
    Open();
}

void NamedMutex::Open() {
    fMutex = KernelHandle(::CreateMutexW(nullptr, FALSE, W(fName)));
    if (!fMutex) {
        const unsigned long error = ::GetLastError();
        fRefused = error == ERROR_ACCESS_DENIED;
        if (!fRefused) {
            // The program goes on as if nobody held it.
            TraceError(u"CreateMutexW " + fName, error);
        }
    } else {
        fRefused = false;
    }
}

NamedMutex::~NamedMutex() {
    if (fOwned) {
        ::ReleaseMutex(fMutex.Get());
    }
}

bool NamedMutex::TryAcquire(unsigned long milliseconds) {
    if (fOwned) {
        return true;
    }
    const ULONGLONG deadline = ::GetTickCount64() + milliseconds;
    while (!fMutex && fRefused) {
        const ULONGLONG now = ::GetTickCount64();
        if (now >= deadline) {
            return false;
        }
        // It cannot be waited on: only its end shows, as a mutex that can be made.
        ::Sleep(static_cast<DWORD>(std::min<ULONGLONG>(kRefusedRetryMs, deadline - now)));
        Open();
    }
    if (fMutex) {
        const ULONGLONG now = ::GetTickCount64();
        fOwned = Acquired(::WaitForSingleObject(fMutex.Get(), static_cast<DWORD>(now < deadline ? deadline - now : 0)));
    }
    return fOwned;
}

bool IsMutexHeldElsewhere(const std::u16string& name) {
    const KernelHandle mutex(::OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, W(name)));
    if (!mutex) {
        // Refused: a process with more rights made it and holds it.
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    }
    if (!Acquired(::WaitForSingleObject(mutex.Get(), 0))) {
        return true;
    }
    ::ReleaseMutex(mutex.Get());
    return false;
}

}  // namespace ui
