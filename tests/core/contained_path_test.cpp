// Whether a move of the updater stays inside the program's folder.
#include "core/contained_path.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "case_name.h"

namespace core {
namespace {

struct InsideCase {
    const char* name;
    std::u16string path;
    std::u16string folder;
    bool inside;
};

class PathLiesInsideFolder : public testing::TestWithParam<InsideCase> {};

TEST_P(PathLiesInsideFolder, OnlyTheFolderAndWhatIsBelowIt) {
    const InsideCase& c = GetParam();
    EXPECT_EQ(PathLiesInside(c.path, c.folder), c.inside);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathLiesInsideFolder,
    testing::Values(InsideCase{"below", u"C:\\app\\docs\\a.txt", u"C:\\app", true},
                    InsideCase{"the_folder_itself", u"C:\\app", u"C:\\app", true},
                    InsideCase{"another_letter_case", u"\\\\?\\c:\\APP\\a.txt", u"C:\\app", true},
                    InsideCase{"long_prefix_on_the_folder", u"C:\\app\\a.txt", u"\\\\?\\C:\\app\\", true},
                    InsideCase{"a_sibling_with_the_same_start", u"C:\\app2\\a.txt", u"C:\\app", false},
                    InsideCase{"the_parent", u"C:\\", u"C:\\app", false},
                    InsideCase{"another_drive", u"\\\\?\\D:\\app\\a.txt", u"C:\\app", false},
                    InsideCase{"the_system_folder", u"\\\\?\\C:\\windows\\system32\\a.dll", u"C:\\app", false},
                    InsideCase{"a_share_in_both_spellings", u"\\\\?\\UNC\\host\\share\\app\\a", u"\\\\host\\share\\app",
                               true},
                    InsideCase{"another_share", u"\\\\?\\UNC\\host\\other\\app\\a", u"\\\\host\\share\\app", false},
                    InsideCase{"a_drive_root", u"\\\\?\\E:\\a.txt", u"E:\\", true},
                    InsideCase{"no_folder", u"C:\\a.txt", u"", false}),
    CaseName{});

// A made-up folder: what each path is.
using World = std::map<std::u16string, PathStep>;

struct TargetCase {
    const char* name;
    World world;
    std::u16string relative;
    TargetCheck expected;
};

class CheckTargetBelowTheFolder : public testing::TestWithParam<TargetCase> {};

TEST_P(CheckTargetBelowTheFolder, RefusesTheFirstLinkOrStepOutside) {
    const TargetCase& c = GetParam();
    const auto step_of = [&](const std::u16string& path) {
        const auto found = c.world.find(path);
        return found == c.world.end() ? PathStep{} : found->second;
    };
    EXPECT_EQ(CheckTarget(u"C:\\app", u"\\\\?\\C:\\app", c.relative, step_of), c.expected);
}

PathStep Real(std::u16string final) {
    return PathStep{true, false, std::move(final)};
}
PathStep Link(std::u16string final) {
    return PathStep{true, true, std::move(final)};
}

INSTANTIATE_TEST_SUITE_P(Targets, CheckTargetBelowTheFolder,
                         testing::Values(TargetCase{"a_new_file", {}, u"a.txt", {}},
                                         TargetCase{"plain_folders_down_to_the_file",
                                                    {{u"C:\\app\\docs", Real(u"\\\\?\\C:\\app\\docs")},
                                                     {u"C:\\app\\docs\\a.txt", Real(u"\\\\?\\C:\\app\\docs\\a.txt")}},
                                                    u"docs\\a.txt",
                                                    {}},
                                         TargetCase{"a_junction_in_the_middle",
                                                    {{u"C:\\app\\j", Link(u"\\\\?\\C:\\windows")},
                                                     {u"C:\\app\\j\\a.dll", Real(u"\\\\?\\C:\\windows\\a.dll")}},
                                                    u"j\\a.dll",
                                                    {TargetReach::ThroughLink, u"C:\\app\\j"}},
                                         TargetCase{"a_junction_that_points_back_inside",
                                                    {{u"C:\\app\\j", Link(u"\\\\?\\C:\\app\\docs")}},
                                                    u"j\\a.txt",
                                                    {TargetReach::ThroughLink, u"C:\\app\\j"}},
                                         TargetCase{"the_target_itself_a_link",
                                                    {{u"C:\\app\\a.txt", Link(u"\\\\?\\C:\\secret.txt")}},
                                                    u"a.txt",
                                                    {TargetReach::ThroughLink, u"C:\\app\\a.txt"}},
                                         // Wine does not mark a file's symbolic link: where it leads still tells.
                                         TargetCase{"an_unmarked_file_link_out",
                                                    {{u"C:\\app\\a.txt", Real(u"\\\\?\\C:\\secret.txt")}},
                                                    u"a.txt",
                                                    {TargetReach::Outside, u"C:\\app\\a.txt"}},
                                         TargetCase{"a_missing_folder_ends_the_walk",
                                                    {{u"C:\\app\\new\\j", Link(u"\\\\?\\C:\\windows")}},
                                                    u"new\\j\\a.txt",
                                                    {}},
                                         TargetCase{"a_folder_with_a_trailing_separator",
                                                    {{u"C:\\app\\j", Link(u"\\\\?\\C:\\windows")}},
                                                    u"j\\",
                                                    {TargetReach::ThroughLink, u"C:\\app\\j"}}),
                         CaseName{});

}  // namespace
}  // namespace core
