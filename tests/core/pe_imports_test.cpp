#include "core/pe_imports.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "case_name.h"
#include "core/dll_search.h"
#include "pe_test_image.h"

namespace core {
namespace {

using testing_pe::BuildImage;
using testing_pe::Dll;
using testing_pe::ImageSpec;

std::vector<ImportedDll> Imported(const std::vector<Dll>& dlls) {
    std::vector<ImportedDll> imported;
    for (const Dll& dll : dlls) {
        ImportedDll entry{dll.name, {}};
        for (const std::string& function : dll.functions) {
            if (!function.empty()) {
                entry.functions.push_back(function);
            }
        }
        imported.push_back(entry);
    }
    return imported;
}

const std::vector<Dll> kProgramImports = {
    {"KERNEL32.dll", {"SetDefaultDllDirectories", "CreateFileW"}},
    {"VERSION.dll", {"GetFileVersionInfoW", ""}},
    {"api-ms-win-core-synch-l1-2-0.dll", {"WaitOnAddress"}},
};

struct ReadCase {
    const char* name;
    ImageSpec spec;
    std::optional<std::uint16_t> flags;
};

class ImageImportsRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ImageImportsRead, GivesTheDllsTheirFunctionsAndTheDependentLoadFlags) {
    const ReadCase& c = GetParam();
    const auto imports = ReadImageImports(BuildImage(c.spec));
    ASSERT_TRUE(imports.has_value());
    EXPECT_EQ(imports->is_64bit, c.spec.is_64bit);
    EXPECT_EQ(imports->static_imports, Imported(c.spec.static_imports));
    EXPECT_EQ(imports->delay_imports, Imported(c.spec.delay_imports));
    EXPECT_EQ(imports->dependent_load_flags, c.flags);
}

INSTANTIATE_TEST_SUITE_P(
    Images, ImageImportsRead,
    testing::Values(ReadCase{"program_64bit_without_load_config", ImageSpec{.static_imports = kProgramImports},
                             std::nullopt},
                    ReadCase{"program_32bit_without_load_config",
                             ImageSpec{.is_64bit = false, .static_imports = kProgramImports}, std::nullopt},
                    ReadCase{"system_folder_only_64bit",
                             ImageSpec{.static_imports = kProgramImports, .load_config_size = 0x70,
                                       .dependent_load_flags = 0x0800},
                             0x0800},
                    ReadCase{"system_folder_only_32bit",
                             ImageSpec{.is_64bit = false, .static_imports = kProgramImports,
                                       .load_config_size = 0x48, .dependent_load_flags = 0x0800},
                             0x0800},
                    ReadCase{"load_config_that_ends_before_the_flags_64bit",
                             ImageSpec{.static_imports = kProgramImports, .load_config_size = 0x4E,
                                       .dependent_load_flags = 0x0800},
                             std::nullopt},
                    ReadCase{"load_config_that_ends_before_the_flags_32bit",
                             ImageSpec{.is_64bit = false, .static_imports = kProgramImports,
                                       .load_config_size = 0x36, .dependent_load_flags = 0x0800},
                             std::nullopt},
                    ReadCase{"load_config_the_directory_does_not_point_at",
                             ImageSpec{.static_imports = kProgramImports, .load_config_size = 0x70,
                                       .dependent_load_flags = 0x0800, .load_config_directory = false},
                             std::nullopt},
                    ReadCase{"delay_imports",
                             ImageSpec{.static_imports = {kProgramImports[0]},
                                       .delay_imports = {{"WINHTTP.dll", {"WinHttpOpen", "WinHttpConnect"}},
                                                         {"dwmapi.dll", {""}}}},
                             std::nullopt},
                    ReadCase{"no_imports", ImageSpec{}, std::nullopt}),
    CaseName{});

// Cut anywhere, an image reads as nothing or as what its whole tables say;
// never a byte beyond the cut is read (the sanitizers watch).
TEST(ImageImportsRead, ACutImageIsRefusedUnlessItsTablesAreWhole) {
    const std::vector<std::uint8_t> whole = BuildImage(
        ImageSpec{.static_imports = kProgramImports, .delay_imports = {{"dwmapi.dll", {"DwmFlush"}}},
                  .load_config_size = 0x70, .dependent_load_flags = 0x0800});
    const auto complete = ReadImageImports(whole);
    ASSERT_TRUE(complete.has_value());
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        const std::vector<std::uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        const auto imports = ReadImageImports(part);
        if (imports) {
            EXPECT_EQ(imports->static_imports, complete->static_imports) << "cut at " << cut;
            EXPECT_EQ(imports->delay_imports, complete->delay_imports) << "cut at " << cut;
        }
    }
    EXPECT_FALSE(ReadImageImports(std::vector<std::uint8_t>(whole.begin(), whole.begin() + 0x100)).has_value());
}

struct BadCase {
    const char* name;
    std::vector<std::uint8_t> image;
};

std::vector<std::uint8_t> WithByte(std::vector<std::uint8_t> image, std::size_t at, std::uint8_t value) {
    image[at] = value;
    return image;
}

class BadImages : public testing::TestWithParam<BadCase> {};

TEST_P(BadImages, ReadAsNothing) {
    EXPECT_FALSE(ReadImageImports(GetParam().image).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Images, BadImages,
    testing::Values(BadCase{"descriptors_without_their_end",
                            BuildImage(ImageSpec{.static_imports = kProgramImports, .unterminated = true})},
                    BadCase{"delay_descriptors_without_their_end",
                            BuildImage(ImageSpec{.delay_imports = {{"dwmapi.dll", {"DwmFlush"}}},
                                                 .unterminated = true})},
                    BadCase{"pe_header_far_away", WithByte(BuildImage(ImageSpec{}), 0x3F, 0x7F)},
                    BadCase{"unknown_optional_header", WithByte(BuildImage(ImageSpec{}), 0x99, 0x07)},
                    BadCase{"too_many_sections", WithByte(BuildImage(ImageSpec{}), 0x87, 0x40)},
                    BadCase{"not_an_image", std::vector<std::uint8_t>(0x400, 'M')},
                    BadCase{"empty", {}}),
    CaseName{});

struct SearchCase {
    const char* name;
    std::vector<Dll> static_imports;
    std::optional<std::uint16_t> flags;
    std::vector<std::string> found_beside_the_program;
};

class DllSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(DllSearch, NamesTheStaticImportsThatTheProgramFolderCouldAnswer) {
    const SearchCase& c = GetParam();
    ImageImports imports{true, Imported(c.static_imports), {}, c.flags};
    EXPECT_EQ(ImportsFoundThroughProgramFolder(imports), c.found_beside_the_program);
}

const std::vector<Dll> kSombrixLike = {{"KERNEL32.dll", {}}, {"USER32.dll", {}},     {"COMCTL32.DLL", {}},
                                       {"VERSION.dll", {}},  {"msvcrt.dll", {}},     {"WINHTTP.dll", {}},
                                       {"SHLWAPI.dll", {}},  {"api-ms-win-core-synch-l1-2-0.dll", {}}};

INSTANTIATE_TEST_SUITE_P(
    Imports, DllSearch,
    testing::Values(
        SearchCase{"known_dlls_only",
                   {{"kernel32.dll", {}}, {"GDI32.dll", {}}, {"Shell32.DLL", {}}, {"SHCORE.dll", {}}},
                   std::nullopt,
                   {}},
        SearchCase{"no_load_config", kSombrixLike, std::nullopt, {"VERSION.dll", "WINHTTP.dll"}},
        SearchCase{"no_flags", kSombrixLike, 0, {"VERSION.dll", "WINHTTP.dll"}},
        SearchCase{"system_folder_only", kSombrixLike, 0x0800, {}},
        SearchCase{"system_folder_after_the_program_folder", kSombrixLike, 0x0A00,
                   {"VERSION.dll", "WINHTTP.dll"}},
        SearchCase{"default_directories", kSombrixLike, 0x1000, {"VERSION.dll", "WINHTTP.dll"}},
        SearchCase{"the_dlls_own_folder", kSombrixLike, 0x0900, {"VERSION.dll", "WINHTTP.dll"}},
        SearchCase{"program_folder_only", kSombrixLike, 0x0200, {"VERSION.dll", "WINHTTP.dll"}}),
    CaseName{});

struct DefaultDirectoriesCase {
    const char* name;
    std::vector<Dll> static_imports;
    bool sets_them;
};

class DefaultDirectories : public testing::TestWithParam<DefaultDirectoriesCase> {};

TEST_P(DefaultDirectories, AreSetOnlyByAnImageThatImportsTheCallFromKernel32) {
    const DefaultDirectoriesCase& c = GetParam();
    EXPECT_EQ(ImportsSetDefaultDllDirectories(ImageImports{true, Imported(c.static_imports), {}, std::nullopt}),
              c.sets_them);
}

INSTANTIATE_TEST_SUITE_P(
    Imports, DefaultDirectories,
    testing::Values(DefaultDirectoriesCase{"imported", kProgramImports, true},
                    DefaultDirectoriesCase{"kernel32_in_capitals", {{"KERNEL32.DLL", {"SetDefaultDllDirectories"}}}, true},
                    DefaultDirectoriesCase{"other_kernel32_calls", {{"KERNEL32.dll", {"CreateFileW", "AddDllDirectory"}}}, false},
                    DefaultDirectoriesCase{"same_name_from_another_dll", {{"VERSION.dll", {"SetDefaultDllDirectories"}}}, false},
                    DefaultDirectoriesCase{"no_imports", {}, false}),
    CaseName{});


}  // namespace
}  // namespace core
