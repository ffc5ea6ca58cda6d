// The readonly_folder fixture: an installed program in a folder that refuses
// every change, as a protected install folder does for a user without rights.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "wine_test_support.h"

namespace {

TEST(ReadOnlyFolder, ServesTheProgramButRefusesEveryChange) {
    const std::wstring root = testsupport::WindowsPathFromUnixPath(SOMBRIX_READONLY_FOLDER_UNIX_PATH);
    ASSERT_NE(::GetFileAttributesW(root.c_str()), INVALID_FILE_ATTRIBUTES)
        << "the readonly_folder fixture did not run (ctest runs it for the tests that need it)";
    std::string why_not;
    const std::wstring folder = testsupport::ReadOnlyProgramFolder(&why_not);
    ASSERT_FALSE(folder.empty()) << why_not;
    EXPECT_EQ(folder, root + L"\\Program Files (x86)\\Kestrane\\Sombrix");

    const std::wstring exe = folder + L"\\Sombrix.exe";
    const auto program = testsupport::ReadFileBytes(exe);
    ASSERT_GT(program.size(), 4096u);
    EXPECT_EQ(program[0], 'M');
    EXPECT_EQ(program[1], 'Z');

    // What an update does in its folder, each refused as a protected folder
    // refuses a user without rights: write beside the program, make a
    // staging folder, move the old program aside, overwrite it. Whatever gets
    // through is undone, so the tests after this one find the fixture whole.
    const std::wstring beside = folder + L"\\Sombrix.exe_";
    HANDLE created = ::CreateFileW(beside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    const DWORD error = ::GetLastError();
    EXPECT_EQ(created, INVALID_HANDLE_VALUE);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    if (created != INVALID_HANDLE_VALUE) {
        ::CloseHandle(created);
        ::DeleteFileW(beside.c_str());
    }
    EXPECT_FALSE(::CreateDirectoryW((folder + L"\\staging").c_str(), nullptr));
    ::RemoveDirectoryW((folder + L"\\staging").c_str());
    const bool moved = ::MoveFileW(exe.c_str(), (exe + L".old").c_str());
    EXPECT_FALSE(moved);
    if (moved) {
        ::MoveFileW((exe + L".old").c_str(), exe.c_str());
    }
    if (testsupport::WriteFileBytes(exe, {'M', 'Z'})) {
        ADD_FAILURE() << "the program could be overwritten";
        testsupport::WriteFileBytes(exe, program);
    }
    // Wine reports this delete as done and keeps the file (the unlink at the
    // handle's close fails): the program must stay whatever the answer.
    ::DeleteFileW(exe.c_str());
    EXPECT_EQ(testsupport::ReadFileBytes(exe), program);
}

}  // namespace
