#include "core/update_plan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace core {
namespace {

struct ArchiveNameCase {
    const char* label;
    std::u16string name;
    bool usable;
};

class ArchiveNames : public testing::TestWithParam<ArchiveNameCase> {};

TEST_P(ArchiveNames, OnlyPlainZipNamesThatAreNotTheProgramsOwn) {
    EXPECT_EQ(IsUsableArchiveName(GetParam().name), GetParam().usable);
}

INSTANTIATE_TEST_SUITE_P(Names, ArchiveNames,
                         testing::Values(ArchiveNameCase{"release", u"Sombrix-0.3.12.0-32bit.zip", true},
                                         ArchiveNameCase{"upper_case_extension", u"SOMBRIX.ZIP", true},
                                         ArchiveNameCase{"japanese", u"更新.zip", true},
                                         ArchiveNameCase{"settings_file", u"property.ini", false},
                                         ArchiveNameCase{"executable", u"Sombrix.exe", false},
                                         ArchiveNameCase{"batch", u"clearn.bat", false},
                                         ArchiveNameCase{"download_name", std::u16string(kUpdateDownloadName), false},
                                         ArchiveNameCase{"bare_extension", u".zip", false},
                                         ArchiveNameCase{"zip_not_at_the_end", u"a.zip.exe", false},
                                         ArchiveNameCase{"path", u"..\\a.zip", false},
                                         ArchiveNameCase{"empty", u"", false}),
                         [](const testing::TestParamInfo<ArchiveNameCase>& info) { return info.param.label; });

struct EntryCase {
    const char* label;
    std::u16string stored;
    std::optional<UpdateTarget> target;
};

class UpdateEntries : public testing::TestWithParam<EntryCase> {};

TEST_P(UpdateEntries, EachEntryHasOneTargetInsideTheFolderOrFailsTheUpdate) {
    EXPECT_EQ(UpdateTargetOf(GetParam().stored, u"Sombrix.exe"), GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, UpdateEntries,
    testing::Values(
        EntryCase{"executable_waits_beside_the_old", u"Sombrix.exe", UpdateTarget{u"Sombrix.exe_", EntryUse::NewExecutable}},
        // The file system ignores case: the same file, so the same entry.
        EntryCase{"executable_in_another_case", u"sombrix.EXE", UpdateTarget{u"Sombrix.exe_", EntryUse::NewExecutable}},
        EntryCase{"other_file", u"WinLister.exe", UpdateTarget{u"WinLister.exe", EntryUse::Install}},
        EntryCase{"sub_folder_file", u"docs/readme.txt", UpdateTarget{u"docs\\readme.txt", EntryUse::Install}},
        EntryCase{"folder", u"docs/", UpdateTarget{u"docs\\", EntryUse::Install}},
        EntryCase{"executable_name_inside_a_folder", u"old/Sombrix.exe",
                  UpdateTarget{u"old\\Sombrix.exe", EntryUse::Install}},
        EntryCase{"settings_file_is_passed_over", u"PROPERTY.INI", UpdateTarget{u"PROPERTY.INI", EntryUse::PassOver}},
        EntryCase{"settings_name_in_a_folder_is_a_document", u"docs/property.ini",
                  UpdateTarget{u"docs\\property.ini", EntryUse::Install}},
        EntryCase{"executable_as_a_folder", u"Sombrix.exe/x.txt", std::nullopt},
        EntryCase{"new_executable_name", u"Sombrix.exe_", std::nullopt},
        EntryCase{"old_copy_name", u"SOMBRIX.exe.old", std::nullopt},
        EntryCase{"batch", u"Clearn.BAT", std::nullopt},
        EntryCase{"into_the_staging_folder", std::u16string(kUpdateStagingName) + u"/x.txt", std::nullopt},
        EntryCase{"onto_the_download", std::u16string(kUpdateDownloadName), std::nullopt},
        EntryCase{"parent", u"../outside.txt", std::nullopt},
        EntryCase{"rooted", u"/rooted.txt", std::nullopt},
        EntryCase{"drive", u"C:/drive.txt", std::nullopt}),
    [](const testing::TestParamInfo<EntryCase>& info) { return info.param.label; });

}  // namespace
}  // namespace core
