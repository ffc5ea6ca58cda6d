// A test killed half-way (a ctest timeout) runs no TearDown: the next test
// process must still start from a fresh desktop. This kills such a test on
// purpose, after it has left behind what tests leave, and runs the test that
// a dirty request log used to fail right after it.
#include <windows.h>

#include <gtest/gtest.h>

#include <sstream>

#include "fresh_start.h"
#include "helper_job.h"
#include "program_process.h"
#include "undo_journal.h"
#include "win32/http_client.h"
#include "win32/registry.h"
#include "win32/unique_handle.h"
#include "wine_test_support.h"

namespace {

constexpr wchar_t kMessJob[] = L"leave-a-mess";
constexpr wchar_t kMessFolder[] = L"SOMBRIX_TEST_MESS_FOLDER";
constexpr UINT kKilledHalfWay = 0xDEAD;
constexpr wchar_t kLeftoverFile[] = L"/fresh-start/leftover.txt";
constexpr wchar_t kSilencedPath[] = L"/fresh-start/silenced";

std::wstring Environment(const wchar_t* name) {
    wchar_t value[MAX_PATH] = {};
    ::GetEnvironmentVariableW(name, value, MAX_PATH);
    return value;
}

// Starts a program and forgets it, as a test that dies does; its process id.
DWORD StartAndForget(const std::wstring& exe, const std::wstring& arguments, const std::wstring& directory) {
    std::wstring command = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                          directory.c_str(), &startup, &process)) {
        return 0;
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return process.dwProcessId;
}

std::wstring SystemFolder() {
    wchar_t folder[MAX_PATH] = {};
    ::GetSystemDirectoryW(folder, MAX_PATH);
    return folder;
}

// What a test typically has going when it is killed: the program under test
// running (its mutex held), a batch of its interpreter at work, a file held
// by a holder that outlives it, the web server told to misbehave, and the
// DPI and the animations changed. Then it is killed, as ctest does.
int LeaveAMess() {
    const std::wstring folder = Environment(kMessFolder);
    std::wstringstream pids;
    pids << StartAndForget(BuiltSombrixExe(), L"/a", folder) << L" ";
    testsupport::WriteFileBytes(folder + L"\\loop.bat", {':', 'a', '\r', '\n', 'g', 'o', 't', 'o', ' ', 'a', '\r', '\n'});
    pids << StartAndForget(SystemFolder() + L"\\cmd.exe", L"/D /C loop.bat", folder) << L" ";
    testsupport::WriteFileBytes(folder + L"\\held.txt", {'x'});
    pids << StartAndForget(testsupport::WindowsPathFromUnixPath(FILE_HOLDER_UNIX_PATH),
                           L"forever none \"" + folder + L"\\held.txt\"", folder);
    testsupport::WriteFileBytes(folder + L"\\pids.txt", [&] {
        const std::wstring text = pids.str();
        return std::vector<unsigned char>(text.begin(), text.end());
    }());

    testsupport::WriteHttpFile(kLeftoverFile, {'l', 'e', 'f', 't'});
    testsupport::SilenceHttpPath(kSilencedPath);
    testsupport::HttpRequestLog();
    ui::HttpClient client;
    const std::wstring url = testsupport::HttpURL(L"/sombrix/left-in-the-log");
    client.GetBytes(std::u16string(url.begin(), url.end()), 1024);
    testsupport::SetHttpServerDown(true);

    new testsupport::ScopedSystemDpi(144);
    new testsupport::ScopedClientAreaAnimation(false);

    // Wait for the program under test to be up, as it would be half-way through a test.
    testsupport::WaitUntil([&] { return !testsupport::TopLevelWindowsOf(std::stoul(pids.str())).empty(); },
                           std::chrono::seconds(30));
    ::TerminateProcess(::GetCurrentProcess(), kKilledHalfWay);
    return 1;
}
const testsupport::HelperJobRegistration kMess(kMessJob, LeaveAMess);

using Variables = std::vector<std::pair<const wchar_t*, std::wstring>>;

// Runs this test program again with these environment variables; its exit code.
std::optional<DWORD> RunThisProgram(const std::wstring& arguments, const Variables& variables = {}) {
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    for (const auto& [name, value] : variables) {
        ::SetEnvironmentVariableW(name, value.c_str());
    }
    const BOOL started =
        ::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    for (const auto& [name, value] : variables) {
        ::SetEnvironmentVariableW(name, nullptr);
    }
    if (!started) {
        return std::nullopt;
    }
    const ui::KernelHandle child(process.hProcess);
    const ui::KernelHandle thread(process.hThread);
    if (::WaitForSingleObject(child.Get(), 120000) != WAIT_OBJECT_0) {
        ::TerminateProcess(child.Get(), 1);
        return std::nullopt;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(child.Get(), &code);
    return code;
}

bool Alive(DWORD pid) {
    const ui::KernelHandle process(::OpenProcess(SYNCHRONIZE, FALSE, pid));
    return process && ::WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
}

std::optional<std::uint32_t> LogPixels() {
    return ui::ReadRegistryDword(HKEY_CURRENT_USER, u"Control Panel\\Desktop", u"LogPixels");
}

// A process keeps the animation setting it started with: a new one tells.
constexpr wchar_t kAnimationJob[] = L"report-client-area-animation";
int ReportClientAreaAnimation() {
    BOOL on = FALSE;
    ::SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &on, 0);
    return on ? 1 : 0;
}
const testsupport::HelperJobRegistration kAnimation(kAnimationJob, ReportClientAreaAnimation);

// Whether the server answers a path at once (a silenced one never does).
bool Answers(const std::wstring& path) {
    ui::HttpClient client;
    client.SetStallTimeout(std::chrono::seconds(5));
    const std::wstring url = testsupport::HttpURL(path);
    client.GetBytes(std::u16string(url.begin(), url.end()), 1024);
    return client.LastStatus() != 0;
}

TEST(FreshStart, ATestKilledHalfWayLeavesTheNextOnePassing) {
    const std::wstring folder = testsupport::MakeTempDirectory(L"mess");
    const auto dpi_before = LogPixels();
    const auto animation_of_a_new_process = [] { return RunThisProgram(L"", {{testsupport::kHelperJob, kAnimationJob}}); };
    const auto animation_before = animation_of_a_new_process();
    ASSERT_NE(dpi_before, std::optional<std::uint32_t>(144)) << "the run must not start at 144 DPI";
    ASSERT_EQ(animation_before, std::optional<DWORD>(1)) << "the run must start with animations on";

    // The mess, and proof that it was made and is still there.
    ASSERT_EQ(RunThisProgram(L"", {{testsupport::kHelperJob, kMessJob}, {kMessFolder, folder}}).value_or(0),
              kKilledHalfWay)
        << "the killed test did not get half-way";
    const auto pid_bytes = testsupport::ReadFileBytes(folder + L"\\pids.txt");
    std::wistringstream pid_text(std::wstring(pid_bytes.begin(), pid_bytes.end()));
    std::vector<DWORD> left;
    for (DWORD pid = 0; pid_text >> pid;) {
        left.push_back(pid);
    }
    ASSERT_EQ(left.size(), 3u) << "the killed test did not start its programs";
    for (DWORD pid : left) {
        EXPECT_NE(pid, 0u);
        EXPECT_TRUE(Alive(pid)) << "process " << pid << " of the killed test did not outlive it";
    }
    EXPECT_EQ(LogPixels(), std::optional<std::uint32_t>(144));
    EXPECT_EQ(animation_of_a_new_process(), std::optional<DWORD>(0));
    EXPECT_FALSE(Answers(L"/release/" + std::wstring(L"" SOMBRIX_VERSION_FILE_NAME))) << "the server is not down";

    // The test that read the log without clearing it, run next.
    EXPECT_EQ(RunThisProgram(
                  L"--gtest_filter=SignedRelease.AVersionFileChangedOnTheServerAfterSigningIsShownButNeverOffered"),
              std::optional<DWORD>(0))
        << "the test after the killed one failed (its output above says why)";

    for (DWORD pid : left) {
        EXPECT_FALSE(Alive(pid)) << "process " << pid << " of the killed test still runs";
    }
    EXPECT_EQ(LogPixels(), dpi_before);
    EXPECT_EQ(animation_of_a_new_process(), animation_before);
    EXPECT_FALSE(testsupport::FileExists(testsupport::WindowsPathFromUnixPath(SOMBRIX_TEST_HTTP_ROOT_UNIX_PATH) +
                                         L"\\fresh-start\\leftover.txt"));
    EXPECT_TRUE(Answers(kSilencedPath)) << "the path silenced by the killed test is still silent";
    EXPECT_TRUE(Answers(L"/release/" + std::wstring(L"" SOMBRIX_VERSION_FILE_NAME)));
}

}  // namespace
