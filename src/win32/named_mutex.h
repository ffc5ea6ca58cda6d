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
    // refused), nothing can be acquired and nobody is seen holding it.
    explicit NamedMutex(const std::u16string& name);
    ~NamedMutex();  // releases it when owned
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    bool Valid() const { return static_cast<bool>(fMutex); }
    // Owns it when it becomes free within the wait (0: only a look).
    bool TryAcquire(unsigned long milliseconds);
    bool Owned() const { return fOwned; }

private:
    KernelHandle fMutex;
    bool fOwned = false;
};

// Whether another thread or process owns the mutex of that name now; false
// when it does not exist.
bool IsMutexHeldElsewhere(const std::u16string& name);

}  // namespace ui
