#pragma once

// Changes that a test makes to the prefix's shared state (registry values,
// system settings) and must take back. Each is noted in the registry before
// it is made and taken back by the destructor; a test that is killed never
// runs its destructor, so the next test process takes back whatever is still
// noted (UndoLeftoverChanges, run by the fresh start of every test process).
#include <windows.h>

#include <string>
#include <vector>

namespace testsupport {

// A value under HKEY_CURRENT_USER, set for the test and put back as it was
// (deleted when it was not there; its key too when that was not there).
class ScopedRegistryValue {
public:
    ScopedRegistryValue(const std::wstring& key, const std::wstring& name);
    ~ScopedRegistryValue();
    ScopedRegistryValue(const ScopedRegistryValue&) = delete;
    ScopedRegistryValue& operator=(const ScopedRegistryValue&) = delete;

    bool Set(DWORD type, const void* data, DWORD size) const;
    bool SetDword(DWORD value) const { return Set(REG_DWORD, &value, sizeof value); }
    bool Delete() const;

private:
    std::wstring fJournalEntry;
};

// The DPI that programs started from now on take (Wine reads LogPixels when
// a process starts).
class ScopedSystemDpi {
public:
    explicit ScopedSystemDpi(DWORD dpi) : fValue(L"Control Panel\\Desktop", L"LogPixels") { fValue.SetDword(dpi); }

private:
    ScopedRegistryValue fValue;
};

// The system's client-area animations on or off, announced to every window.
class ScopedClientAreaAnimation {
public:
    explicit ScopedClientAreaAnimation(bool on);
    ~ScopedClientAreaAnimation();
    ScopedClientAreaAnimation(const ScopedClientAreaAnimation&) = delete;
    ScopedClientAreaAnimation& operator=(const ScopedClientAreaAnimation&) = delete;

private:
    std::wstring fJournalEntry;
};

// Takes back every change still noted, newest first, so that the state from
// before the oldest one is what remains; returns what it took back, to say.
std::vector<std::wstring> UndoLeftoverChanges();

}  // namespace testsupport
