#pragma once

#include <string>

#include "win32/unique_handle.h"

namespace ui {

// A named kernel mutex shared between processes. Ownership belongs to the
// thread that acquired it and ends with that thread at the latest; a mutex
// whose owner ended without releasing it (abandoned) counts as free.
class NamedMutex {
public:
    // Creates or opens the mutex, not owned. Without a handle (the system
    // refused), nothing can be acquired and nobody is seen holding it, unless
    // the refusal was for want of rights (Refused).
    explicit NamedMutex(const std::u16string& name);
    ~NamedMutex();  // releases it when owned
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    bool Valid() const { return static_cast<bool>(fMutex); }
    // The mutex is there but this process may not open it: a process with
    // more rights made it (an instance run as administrator), and it is held
    // for as long as that process keeps it.
    bool Refused() const { return fRefused; }
    // Owns it when it becomes free within the wait (0: only a look). A
    // refused one is opened again every little while, until its maker has
    // let it go or the wait is over.
    bool TryAcquire(unsigned long milliseconds);
    bool Owned() const { return fOwned; }

private:
    void Open();

    std::u16string fName;
    KernelHandle fMutex;
    bool fRefused = false;
    bool fOwned = false;
};

// Whether another thread or process owns the mutex of that name now; false
// when it does not exist, true when this process may not open it (see
// NamedMutex::Refused).
bool IsMutexHeldElsewhere(const std::u16string& name);

}  // namespace ui
