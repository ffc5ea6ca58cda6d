// A program copied into a folder that also holds a DLL under a system DLL's
// name (a Downloads folder): the program starts with the system's DLL and the
// planted one never runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "../core/case_name.h"
#include "program_process.h"
#include "running_program.h"
#include "wine_test_support.h"

namespace {

struct PlantCase {
    const char* name;
    std::wstring (*exe)();
    const wchar_t* main_window_class;
    const wchar_t* dll;  // a DLL the program imports
    const char* planted_unix_path;  // the planted DLL of that name
};

class PlantedSystemDll : public testing::TestWithParam<PlantCase> {};

TEST_P(PlantedSystemDll, IsNotLoadedAndTheProgramRuns) {
    const PlantCase& c = GetParam();
    const std::wstring folder = testsupport::MakeTempDirectory(L"planted");
    const std::wstring exe = folder + L"\\" + c.exe().substr(c.exe().find_last_of(L'\\') + 1);
    ASSERT_TRUE(::CopyFileW(c.exe().c_str(), exe.c_str(), TRUE));
    ASSERT_TRUE(::CopyFileW(testsupport::WindowsPathFromUnixPath(c.planted_unix_path).c_str(),
                            (folder + L"\\" + c.dll).c_str(), TRUE));
    const std::wstring marker = folder + L"\\" + PLANTED_MARKER_NAME;

    {
        RunningProgram program(exe, L"", folder, c.main_window_class);
        EXPECT_NE(program.MainWindow(), nullptr) << "the program did not come up";
        EXPECT_NE(program.ExitCode(), DWORD{PLANTED_EXIT_CODE}) << "the planted " << testing::PrintToString(c.dll)
                                                               << " ended the program";
        EXPECT_TRUE(program.Close());
    }
    EXPECT_EQ(::GetFileAttributesW(marker.c_str()), INVALID_FILE_ATTRIBUTES) << "the planted DLL ran";
}

// Wine's own DLLs take the place of a planted version.dll, winhttp.dll,
// bcrypt.dll or comctl32.dll whatever the program says; a planted dwmapi.dll
// is loaded unless the program keeps its DLLs to the system folder.
INSTANTIATE_TEST_SUITE_P(
    Programs, PlantedSystemDll,
    testing::Values(PlantCase{"Sombrix_dwmapi", BuiltSombrixExe, kSombrixMainWindowClass, L"dwmapi.dll",
                              PLANTED_DWMAPI_UNIX_PATH},
                    PlantCase{"WinLister_dwmapi", BuiltWinListerExe, kWinListerMainWindowClass, L"dwmapi.dll",
                              PLANTED_DWMAPI_UNIX_PATH}),
    core::CaseName{});

}  // namespace
