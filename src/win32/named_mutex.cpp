/*
 * Wraps a named mutex so that it is released on destruction if owned, and offers a separate probe
 * that tells whether someone else holds it.
 */
#include "win32/named_mutex.h"

#include "win32/trace.h"
#include "win32/wide.h"

namespace ui {

namespace {
// An abandoned mutex also passes to the waiting thread, so it must be released like any other.
bool Acquired(DWORD wait) {
    return wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
}
}  // namespace

NamedMutex::NamedMutex(const std::u16string& name) : fMutex(::CreateMutexW(nullptr, FALSE, W(name))) {
    if (!fMutex) {
        // The program goes on as if nobody held it.
        TraceError(u"CreateMutexW " + name, ::GetLastError());
    }
}

NamedMutex::~NamedMutex() {
    if (fOwned) {
        ::ReleaseMutex(fMutex.Get());
    }
}

bool NamedMutex::TryAcquire(unsigned long milliseconds) {
    // Windows lets an owner acquire again but then expects as many releases; skipping the wait
    // when owned keeps it at one.
    if (!fOwned && fMutex) {
        fOwned = Acquired(::WaitForSingleObject(fMutex.Get(), milliseconds));
    }
    return fOwned;
}

bool IsMutexHeldElsewhere(const std::u16string& name) {
    const KernelHandle mutex(::OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, W(name)));
    if (!mutex) {
        return false;
    }
    // A successful wait takes the mutex, hence the release below. The owning thread itself also
    // gets false here.
    if (!Acquired(::WaitForSingleObject(mutex.Get(), 0))) {
        return true;
    }
    ::ReleaseMutex(mutex.Get());
    return false;
}

}  // namespace ui
