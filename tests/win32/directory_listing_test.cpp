/*
 * Lists a temporary folder of three files and one subfolder through several patterns and compares
 * the names found. The folder tree is removed at the end.
 */
#include "win32/directory_listing.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "win32/staged_install.h"
#include "wine_test_support.h"

namespace {

using testsupport::U;

// The file system decides the order of a listing, so names are sorted by UTF-16 value before
// comparing; that puts the Latin names ahead of 影.
std::vector<std::u16string> Sorted(std::vector<std::u16string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(NamesIn, GivesTheMatchingNamesOfFilesAndFoldersWithoutTheDots) {
    const std::wstring folder = testsupport::MakeTempDirectory(L"listing");
    for (const wchar_t* name : {L"\\a.lnk", L"\\影.lnk", L"\\notes.txt"}) {
        ASSERT_TRUE(testsupport::WriteFileBytes(folder + name, {'x'}));
    }
    ASSERT_TRUE(::CreateDirectoryW((folder + L"\\sub").c_str(), nullptr));

    EXPECT_EQ(Sorted(ui::NamesIn(U(folder), u"*.lnk")), (std::vector<std::u16string>{u"a.lnk", u"影.lnk"}));
    EXPECT_EQ(Sorted(ui::NamesIn(U(folder), u"*")),
              (std::vector<std::u16string>{u"a.lnk", u"notes.txt", u"sub", u"影.lnk"}));
    EXPECT_TRUE(ui::NamesIn(U(folder), u"*.exe").empty());
    // A folder that does not exist gives an empty list, just as a pattern without matches does.
    EXPECT_TRUE(ui::NamesIn(U(folder + L"\\missing"), u"*").empty());
    ui::RemoveFolderTree(U(folder));
}

}  // namespace
