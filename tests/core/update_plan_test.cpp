#include "core/update_plan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/core/language_scope.h"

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
    std::u16string exe = u"Sombrix.exe";
};

void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.label;
}

class UpdateEntries : public testing::TestWithParam<EntryCase> {};

TEST_P(UpdateEntries, EachEntryHasOneTargetInsideTheFolderOrFailsTheUpdate) {
    EXPECT_EQ(UpdateTargetOf(GetParam().stored, GetParam().exe), GetParam().target);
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
        // A folder under the settings name would keep the settings from ever being saved.
        EntryCase{"settings_name_as_a_folder", u"Property.ini/x.txt",
                  UpdateTarget{u"Property.ini\\x.txt", EntryUse::PassOver}},
        EntryCase{"settings_name_as_a_folder_entry", u"property.ini/",
                  UpdateTarget{u"property.ini\\", EntryUse::PassOver}},
        // The file system ignores the case of more than ASCII letters.
        EntryCase{"executable_in_another_case_beyond_ascii", u"äRGER.EXE",
                  UpdateTarget{u"Ärger.exe_", EntryUse::NewExecutable}, u"Ärger.exe"},
        EntryCase{"old_copy_in_another_case_beyond_ascii", u"žÝLA.exe.old", std::nullopt, u"Žýla.exe"},
        EntryCase{"new_executable_in_another_case_beyond_ascii", u"ΩMEGA.EXE_", std::nullopt, u"ωmega.exe"},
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

struct ProgressCase {
    const char* label;
    std::uint64_t received;
    // Absent when the size is not known. A total of 0 is treated the same way, since no percentage
    // can be taken of it.
    std::optional<std::uint64_t> total;
    std::u16string shown;  // after the fixed words
};

class DownloadProgress : public testing::TestWithParam<ProgressCase> {};

TEST_P(DownloadProgress, RoundedPercentOrKilobytesWithoutATotal) {
    EXPECT_EQ(DownloadProgressText(GetParam().received, GetParam().total), u"ダウンロード中... " + GetParam().shown);
}

constexpr std::uint64_t kMaxBytes = std::numeric_limits<std::uint64_t>::max();

// 1 of 8 is 12.5 and gives 12, while 3 of 8 is 37.5 and gives 38. Kilobytes are cut, not rounded:
// 6143 bytes give 5KB. The largest sizes test the arithmetic: received * 100 would overflow 64
// bits, and 2^64 - 1 bytes make 2^54 - 1 whole kilobytes.
INSTANTIATE_TEST_SUITE_P(
    Texts, DownloadProgress,
    testing::Values(ProgressCase{"no_total_under_a_kilobyte", 1023, std::nullopt, u"0KB"},
                    ProgressCase{"no_total_whole_kilobytes_only", 5 * 1024 + 1023, std::nullopt, u"5KB"},
                    ProgressCase{"zero_total_counts_kilobytes", 2048, 0, u"2KB"}, ProgressCase{"start", 0, 1000, u"0%"},
                    ProgressCase{"half", 500, 1000, u"50%"}, ProgressCase{"done", 1000, 1000, u"100%"},
                    // Exact halves go to the even neighbour.
                    ProgressCase{"half_down_to_even", 1, 8, u"12%"}, ProgressCase{"half_up_to_even", 3, 8, u"38%"},
                    ProgressCase{"above_half_up", 2, 3, u"67%"},
                    ProgressCase{"more_than_announced", 3000, 1000, u"300%"},
                    ProgressCase{"largest_sizes", kMaxBytes, kMaxBytes, u"100%"},
                    ProgressCase{"largest_without_total", kMaxBytes, std::nullopt, u"18014398509481983KB"}),
    [](const testing::TestParamInfo<ProgressCase>& info) { return info.param.label; });

TEST(DownloadProgress, InTheChosenLanguage) {
    // The scope needs a name to live until the test ends; an unnamed temporary would be gone
    // before the next line. The English text puts a blank before KB, the Japanese one does not.
    const LanguageScope english(Language::English);
    EXPECT_EQ(DownloadProgressText(3, 8), u"Downloading... 38%");
    EXPECT_EQ(DownloadProgressText(5 * 1024 + 1023, std::nullopt), u"Downloading... 5 KB");
}

}  // namespace
}  // namespace core

namespace core {
namespace {

// A folder as the file system names it: several spellings may reach one file.
class FakeFolder {
public:
    void Add(std::u16string path, FileIdentity id) { fIds[std::move(path)] = id; }
    IdentityLookup Lookup() {
        return [this](const std::u16string& path) -> std::optional<FileIdentity> {
            looked_up.push_back(path);
            const auto found = fIds.find(path);
            return found == fIds.end() ? std::nullopt : std::optional<FileIdentity>(found->second);
        };
    }
    std::vector<std::u16string> looked_up;

private:
    std::map<std::u16string, FileIdentity> fIds;
};

constexpr FileIdentity kExe{7, 1};
constexpr FileIdentity kBatch{7, 2};
constexpr FileIdentity kSettings{7, 3};
constexpr FileIdentity kDocs{7, 4};

// The program's folder: its executable, the batch an earlier run left, the
// user's settings and a folder of its own, each also under its short name.
FakeFolder ProgramFolder() {
    FakeFolder folder;
    folder.Add(u"C:\\App\\Sombrix.exe", kExe);
    folder.Add(u"C:\\App\\SOMBRI~1.EXE", kExe);
    folder.Add(u"C:\\App\\clearn.bat", kBatch);
    folder.Add(u"C:\\App\\CLEARN~1.BAT", kBatch);
    folder.Add(u"C:\\App\\property.ini", kSettings);
    folder.Add(u"C:\\App\\PROPER~1.INI", kSettings);
    folder.Add(u"C:\\App\\docs", kDocs);
    return folder;
}

struct ResolveCase {
    const char* label;
    UpdateTarget target;
    std::optional<UpdateTarget> expected;
};

class ResolvedTargets : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolvedTargets, CatchWhatAnotherSpellingReaches) {
    FakeFolder folder = ProgramFolder();
    const ProtectedFiles files = ProtectedFilesOf(u"C:\\App", u"C:\\App\\Sombrix.exe", folder.Lookup());
    EXPECT_EQ(ResolvedTarget(GetParam().target, u"C:\\App", files, folder.Lookup()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, ResolvedTargets,
    testing::Values(
        ResolveCase{"new_file", {u"readme.txt", EntryUse::Install}, UpdateTarget{u"readme.txt", EntryUse::Install}},
        ResolveCase{"into_an_existing_folder",
                    {u"docs\\help.txt", EntryUse::Install},
                    UpdateTarget{u"docs\\help.txt", EntryUse::Install}},
        ResolveCase{"the_executable_by_its_short_name", {u"SOMBRI~1.EXE", EntryUse::Install}, std::nullopt},
        ResolveCase{"the_batch_by_its_short_name", {u"CLEARN~1.BAT", EntryUse::Install}, std::nullopt},
        ResolveCase{"the_settings_by_their_short_name",
                    {u"PROPER~1.INI", EntryUse::Install},
                    UpdateTarget{u"PROPER~1.INI", EntryUse::PassOver}},
        ResolveCase{"the_new_executable_beside_the_running_one",
                    {u"Sombrix.exe_", EntryUse::NewExecutable},
                    UpdateTarget{u"Sombrix.exe_", EntryUse::NewExecutable}}),
    [](const testing::TestParamInfo<ResolveCase>& info) { return info.param.label; });

TEST(UpdateLeftoverNames, AreTheUpdatesOwnFilesButItsStagingFolder) {
    EXPECT_EQ(UpdateLeftoverNames(u"Sombrix.exe"),
              (std::vector<std::u16string>{u"Sombrix.exe_", u"Sombrix.exe.old", u"clearn.bat",
                                           std::u16string(kUpdateDownloadName),
                                           std::u16string(kUpdateDownloadName) + u".part"}));
}

TEST(ResolvedTargets, StopLookingAtTheFirstNewName) {
    FakeFolder folder = ProgramFolder();
    const ProtectedFiles files = ProtectedFilesOf(u"C:\\App", u"C:\\App\\Sombrix.exe", folder.Lookup());
    folder.looked_up.clear();
    EXPECT_EQ(ResolvedTarget({u"new\\deeper\\file.txt", EntryUse::Install}, u"C:\\App", files, folder.Lookup()),
              (UpdateTarget{u"new\\deeper\\file.txt", EntryUse::Install}));
    EXPECT_EQ(folder.looked_up, std::vector<std::u16string>{u"C:\\App\\new"});
}

}  // namespace
}  // namespace core
