#include "win32/registry.h"

#include "undo_journal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

constexpr wchar_t kDwmKey[] = L"Software\\Microsoft\\Windows\\DWM";
constexpr wchar_t kTestKey[] = L"Software\\SombrixTests\\Registry";

// RegSetKeyValueW creates a missing key, so tests needn't make one first.
void Write(const wchar_t* key, const wchar_t* value, DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, key, value, type, data, size), ERROR_SUCCESS);
}

TEST(Registry, ReadsTheDesktopWindowManagersColourThatTheUserHas) {
    const testsupport::ScopedRegistryValue restore(kDwmKey, L"ColorizationColor");
    const DWORD colour = 0xC40078D7;
    Write(kDwmKey, L"ColorizationColor", REG_DWORD, &colour, sizeof colour);
    EXPECT_EQ(ui::ReadDwmColorizationColor(), std::optional<std::uint32_t>(0xC40078D7));
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kDwmKey, L"ColorizationColor");
    EXPECT_EQ(ui::ReadDwmColorizationColor(), std::nullopt);
}

TEST(Registry, OnlyA32BitNumberCounts) {
    const testsupport::ScopedRegistryValue restore(kTestKey, L"Value");
    const DWORD number = 0x80000000;
    const wchar_t text[] = L"80000000";
    const unsigned long long wide = 7;
    const struct {
        const char* name;
        DWORD type;
        const void* data;
        DWORD size;
        std::optional<std::uint32_t> read;
    } cases[] = {
        {"number", REG_DWORD, &number, sizeof number, 0x80000000u},
        {"text", REG_SZ, text, sizeof text, std::nullopt},
        {"four bytes of binary", REG_BINARY, &number, sizeof number, std::nullopt},
        {"64-bit number", REG_QWORD, &wide, sizeof wide, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(kTestKey, L"Value", c.type, c.data, c.size);
        EXPECT_EQ(ui::ReadRegistryDword(HKEY_CURRENT_USER, u"Software\\SombrixTests\\Registry", u"Value"), c.read);
    }
}

TEST(Registry, AMissingKeyReadsAsNothingAndIsNotCreated) {
    const char16_t missing[] = u"Software\\SombrixTests\\NoSuchKey";
    EXPECT_EQ(ui::ReadRegistryDword(HKEY_CURRENT_USER, missing, u"ColorizationColor"), std::nullopt);
    // Comes after the read on purpose: had reading created the key, this open would succeed.
    EXPECT_FALSE(ui::OpenRegistryKeyForReading(HKEY_CURRENT_USER, missing));
}

}  // namespace
