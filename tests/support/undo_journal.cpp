#include "undo_journal.h"

#include <algorithm>
#include <cstdio>

#include "win32/unique_handle.h"

namespace testsupport {

namespace {

constexpr wchar_t kJournal[] = L"Software\\SombrixTests\\Undo";
constexpr wchar_t kValueKind[] = L"value";
constexpr wchar_t kAnimationKind[] = L"client-area-animation";

std::wstring EntryKey(const std::wstring& entry) { return std::wstring(kJournal) + L"\\" + entry; }

// Entry names sort in the order they were made.
std::wstring NewEntryName() {
    static unsigned counter = 0;
    wchar_t name[64];
    std::swprintf(name, 64, L"%016llX_%08lX_%04u", static_cast<unsigned long long>(::GetTickCount64()),
                  ::GetCurrentProcessId(), ++counter);
    return name;
}

// Whether the process that made an entry still runs (then it is a test
// process that started this one, and it takes back its own changes).
bool MakerIsAlive(const std::wstring& entry) {
    unsigned long long tick = 0;
    unsigned long pid = 0;
    unsigned count = 0;
    if (std::swscanf(entry.c_str(), L"%16llX_%8lX_%4u", &tick, &pid, &count) != 3) {
        return false;
    }
    const ui::KernelHandle process(::OpenProcess(SYNCHRONIZE, FALSE, pid));
    return process && ::WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
}

ui::RegistryKey OpenEntry(const std::wstring& entry, bool create) {
    HKEY key = nullptr;
    const std::wstring path = EntryKey(entry);
    const LONG result = create ? ::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                                   KEY_READ | KEY_WRITE, nullptr, &key, nullptr)
                               : ::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key);
    return ui::RegistryKey(result == ERROR_SUCCESS ? key : nullptr);
}

void WriteString(HKEY key, const wchar_t* name, const std::wstring& text) {
    ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                     static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void WriteDword(HKEY key, const wchar_t* name, DWORD value) {
    ::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

std::vector<BYTE> ReadBytes(HKEY key, const wchar_t* name, DWORD* type = nullptr) {
    DWORD size = 0;
    if (::RegQueryValueExW(key, name, nullptr, type, nullptr, &size) != ERROR_SUCCESS) {
        return {};
    }
    std::vector<BYTE> data(size);
    if (::RegQueryValueExW(key, name, nullptr, type, data.data(), &size) != ERROR_SUCCESS) {
        return {};
    }
    data.resize(size);
    return data;
}

std::wstring ReadString(HKEY key, const wchar_t* name) {
    const auto bytes = ReadBytes(key, name);
    std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') {
        text.pop_back();
    }
    return text;
}

DWORD ReadDword(HKEY key, const wchar_t* name) {
    const auto bytes = ReadBytes(key, name);
    DWORD value = 0;
    std::copy_n(bytes.begin(), std::min(bytes.size(), sizeof value), reinterpret_cast<BYTE*>(&value));
    return value;
}

void SetClientAreaAnimation(bool on) {
    ::SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(on)),
                            SPIF_SENDCHANGE);
}

// Puts back what one entry noted and forgets the entry; says what it was.
std::wstring Undo(const std::wstring& entry) {
    std::wstring what;
    if (const ui::RegistryKey key = OpenEntry(entry, false)) {
        const std::wstring kind = ReadString(key.Get(), L"Kind");
        if (kind == kValueKind) {
            const std::wstring path = ReadString(key.Get(), L"Key");
            const std::wstring name = ReadString(key.Get(), L"Name");
            what = L"HKCU\\" + path + L" " + name;
            if (!ReadDword(key.Get(), L"KeyExisted")) {
                ::RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
            } else if (ReadDword(key.Get(), L"ValueExisted")) {
                DWORD type = REG_NONE;
                const auto data = ReadBytes(key.Get(), L"Data", &type);
                ::RegSetKeyValueW(HKEY_CURRENT_USER, path.c_str(), name.c_str(), ReadDword(key.Get(), L"Type"),
                                  data.data(), static_cast<DWORD>(data.size()));
            } else {
                ::RegDeleteKeyValueW(HKEY_CURRENT_USER, path.c_str(), name.c_str());
            }
        } else if (kind == kAnimationKind) {
            what = L"client-area animations";
            SetClientAreaAnimation(ReadDword(key.Get(), L"Old") != 0);
        }
    }
    ::RegDeleteTreeW(HKEY_CURRENT_USER, EntryKey(entry).c_str());
    return what;
}

}  // namespace

ScopedRegistryValue::ScopedRegistryValue(const std::wstring& key, const std::wstring& name)
    : fJournalEntry(NewEntryName()) {
    const ui::RegistryKey entry = OpenEntry(fJournalEntry, true);
    WriteString(entry.Get(), L"Kind", kValueKind);
    WriteString(entry.Get(), L"Key", key);
    WriteString(entry.Get(), L"Name", name);
    HKEY target = nullptr;
    const bool key_existed = ::RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &target) == ERROR_SUCCESS;
    const ui::RegistryKey owned(key_existed ? target : nullptr);
    WriteDword(entry.Get(), L"KeyExisted", key_existed);
    DWORD type = REG_NONE;
    DWORD size = 0;
    const bool value_existed =
        key_existed && ::RegQueryValueExW(owned.Get(), name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
    WriteDword(entry.Get(), L"ValueExisted", value_existed);
    if (value_existed) {
        const auto data = ReadBytes(owned.Get(), name.c_str(), &type);
        WriteDword(entry.Get(), L"Type", type);
        ::RegSetValueExW(entry.Get(), L"Data", 0, REG_BINARY, data.data(), static_cast<DWORD>(data.size()));
    }
}

ScopedRegistryValue::~ScopedRegistryValue() { Undo(fJournalEntry); }

bool ScopedRegistryValue::Set(DWORD type, const void* data, DWORD size) const {
    const ui::RegistryKey entry = OpenEntry(fJournalEntry, false);
    return ::RegSetKeyValueW(HKEY_CURRENT_USER, ReadString(entry.Get(), L"Key").c_str(),
                             ReadString(entry.Get(), L"Name").c_str(), type, data, size) == ERROR_SUCCESS;
}

bool ScopedRegistryValue::Delete() const {
    const ui::RegistryKey entry = OpenEntry(fJournalEntry, false);
    const LONG result = ::RegDeleteKeyValueW(HKEY_CURRENT_USER, ReadString(entry.Get(), L"Key").c_str(),
                                             ReadString(entry.Get(), L"Name").c_str());
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

ScopedClientAreaAnimation::ScopedClientAreaAnimation(bool on) : fJournalEntry(NewEntryName()) {
    BOOL old = TRUE;
    ::SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &old, 0);
    const ui::RegistryKey entry = OpenEntry(fJournalEntry, true);
    WriteString(entry.Get(), L"Kind", kAnimationKind);
    WriteDword(entry.Get(), L"Old", old != FALSE);
    SetClientAreaAnimation(on);
}

ScopedClientAreaAnimation::~ScopedClientAreaAnimation() { Undo(fJournalEntry); }

std::vector<std::wstring> UndoLeftoverChanges() {
    std::vector<std::wstring> entries;
    HKEY journal = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kJournal, 0, KEY_READ, &journal) == ERROR_SUCCESS) {
        const ui::RegistryKey owned(journal);
        wchar_t name[256];
        for (DWORD i = 0;; ++i) {
            DWORD length = 256;
            if (::RegEnumKeyExW(journal, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
                break;
            }
            entries.emplace_back(name, length);
        }
    }
    std::sort(entries.rbegin(), entries.rend());
    std::vector<std::wstring> undone;
    for (const auto& entry : entries) {
        if (!MakerIsAlive(entry)) {
            undone.push_back(Undo(entry));
        }
    }
    return undone;
}

}  // namespace testsupport
