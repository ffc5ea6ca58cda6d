#include "win32/user_language.h"

#include <windows.h>

namespace ui {

// The core reads language identifiers without the system's headers; these hold it to them.
static_assert(core::LanguageOfLangId(MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN)) == core::Language::Japanese);
static_assert(core::LanguageOfLangId(MAKELANGID(LANG_JAPANESE, SUBLANG_NEUTRAL)) == core::Language::Japanese);
static_assert(core::LanguageOfLangId(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)) == core::Language::English);
static_assert(core::LanguageOfLangId(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)) == core::Language::English);

core::Language LanguageOfUser() {
    return core::LanguageOfLangId(::GetUserDefaultUILanguage());
}

}  // namespace ui
