#include "sombrix/instance_names.h"

#include <windows.h>

#include <cstdint>

#include "win32/wide.h"

namespace sombrix {

std::u16string UpdaterMutexName(const std::u16string& program_folder) {
    std::u16string folded = program_folder;
    while (folded.size() > 3 && folded.back() == u'\\') {
        folded.pop_back();
    }
    if (!folded.empty()) {
        ::CharUpperBuffW(ui::W(folded.data()), static_cast<DWORD>(folded.size()));
    }
    // FNV-1a over the UTF-16 code units: stable, and collisions only ever
    // make two folders wait for each other.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char16_t unit : folded) {
        hash = (hash ^ unit) * 0x100000001b3ull;
    }
    std::u16string name = u"Kestrane_Sombrix_Update_";
    for (int shift = 60; shift >= 0; shift -= 4) {
        name += u"0123456789ABCDEF"[(hash >> shift) & 0xF];
    }
    return name;
}

}  // namespace sombrix
