// The version check of a running Sombrix against the tests' web server: at
// start it opens the settings on "バージョン" when a newer version is
// offered (never an older one), and "更新確認" reports a server that does
// not answer.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/settings_file.h"
#include "program_process.h"
#include "running_program.h"
#include "wine_test_support.h"

namespace {

constexpr int kVersionTab = 3;
constexpr wchar_t kVersionFile[] = L"/sombrix/" SOMBRIX_VERSION_FILE_NAME;

class SombrixVersionCheck : public testing::Test {
protected:
    void SetUp() override {
        fDirectory = testsupport::MakeTempDirectory(L"sombrix-version");
        testsupport::ClearHttpRequestLog();
    }
    void TearDown() override {
        // Every other test starts Sombrix with the check on: no file, no window.
        ::DeleteFileW(VersionFilePath().c_str());
        ::DeleteFileW((VersionFilePath() + L".sig").c_str());
        testsupport::SetHttpServerDown(false);
    }
    static std::wstring VersionFilePath() {
        return testsupport::WindowsPathFromUnixPath(SOMBRIX_TEST_HTTP_ROOT_UNIX_PATH) +
               L"\\sombrix\\" SOMBRIX_VERSION_FILE_NAME;
    }
    // Signed with the maker's (test-only) key, or not.
    static void Serve(const std::string& text, bool signed_by_maker = true) {
        ASSERT_TRUE(testsupport::WriteHttpFile(L"/sombrix/" SOMBRIX_VERSION_FILE_NAME, {text.begin(), text.end()}));
        ASSERT_TRUE(testsupport::DeleteHttpFile(L"/sombrix/" SOMBRIX_VERSION_FILE_NAME L".sig"));
        if (signed_by_maker) {
            ASSERT_TRUE(testsupport::SignHttpFile(L"/sombrix/" SOMBRIX_VERSION_FILE_NAME));
        }
    }
    // Whether the server was asked for the version file, by "HEAD " or "GET ".
    static bool Asked(const wchar_t* method) {
        const auto log = testsupport::HttpRequestLog();
        return std::find(log.begin(), log.end(), method + std::wstring(kVersionFile)) != log.end();
    }
    static bool VersionFileFetched() { return Asked(L"GET "); }
    static HWND Tabs(HWND main) { return testsupport::FindDescendant(main, WC_TABCONTROLW); }
    static bool ShowsText(HWND main, const wchar_t* text) {
        const auto texts = testsupport::StaticTextsOf(main);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    std::wstring fDirectory;
};

TEST_F(SombrixVersionCheck, ANewerVersionOpensTheSettingsOnTheVersionTabWithoutTheTrayIcon) {
    Serve("$version=0.4.0.0\r\n新しい版\r\n");
    RunningProgram sombrix(L"", fDirectory);
    HWND main = sombrix.MainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ::IsWindowVisible(main) != FALSE; }, std::chrono::seconds(30)));
    EXPECT_EQ(::SendMessageW(Tabs(main), TCM_GETCURSEL, 0, 0), kVersionTab);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !sombrix.TrayIconShown(); }));
    EXPECT_TRUE(::IsWindowVisible(main));
    // The page shows what the start-up check fetched.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return ShowsText(main, L"0.4.0.0"); }));
    // Beside the program's own version from its version resource.
    EXPECT_TRUE(ShowsText(main, L"" SOMBRIX_VERSION));
    EXPECT_TRUE(sombrix.Close());
}

TEST_F(SombrixVersionCheck, AnotherVersionThatTheMakerDidNotSignIsNotAnnounced) {
    Serve("$version=0.4.0.0\r\n新しい版\r\n", /*signed_by_maker=*/false);
    // Watched from its start, and held at its first request until seen: the
    // check's thread comes and goes quickly.
    testsupport::HoldHttpPath(kVersionFile);
    ProgramProcess sombrix(L"", fDirectory);
    ThreadWatch threads(sombrix.Id());
    HWND main = sombrix.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([] { return Asked(L"HEAD "); }, std::chrono::seconds(30)));
    ASSERT_TRUE(threads.WaitForAWorker()) << "the check's thread was never seen";
    testsupport::ReleaseHttpPath(kVersionFile);
    ASSERT_TRUE(testsupport::WaitUntil(
        [] {
            const auto log = testsupport::HttpRequestLog();
            return std::find(log.begin(), log.end(), L"HEAD /sombrix/" SOMBRIX_VERSION_FILE_NAME L".sig") != log.end();
        },
        std::chrono::seconds(30)));
    // The check's thread has ended: its result has been handled, and only
    // now does "nothing shown" mean anything.
    ASSERT_TRUE(threads.WaitForAWorkerToEnd()) << "the check never ended";
    EXPECT_FALSE(::IsWindowVisible(main));
    EXPECT_TRUE(sombrix.TrayIconShown());
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(sombrix.WaitForExit());
}

TEST_F(SombrixVersionCheck, AnOlderSignedVersionIsNeverAnnounced) {
    // The maker's own older release, served again (a rollback): signed, and still not news.
    Serve("$version=0.0.1.0\r\n古い版\r\n");
    testsupport::HoldHttpPath(kVersionFile);
    ProgramProcess sombrix(L"", fDirectory);
    ThreadWatch threads(sombrix.Id());
    HWND main = sombrix.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([] { return Asked(L"HEAD "); }, std::chrono::seconds(30)));
    ASSERT_TRUE(threads.WaitForAWorker()) << "the check's thread was never seen";
    testsupport::ReleaseHttpPath(kVersionFile);
    // Its signature was fetched and checked: the file was judged signed.
    ASSERT_TRUE(testsupport::WaitUntil(
        [] {
            const auto log = testsupport::HttpRequestLog();
            return std::find(log.begin(), log.end(), L"GET /sombrix/" SOMBRIX_VERSION_FILE_NAME L".sig") != log.end();
        },
        std::chrono::seconds(30)));
    ASSERT_TRUE(threads.WaitForAWorkerToEnd()) << "the check never ended";
    EXPECT_FALSE(::IsWindowVisible(main));
    EXPECT_TRUE(sombrix.TrayIconShown());
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(sombrix.WaitForExit());
}

TEST_F(SombrixVersionCheck, TheSameVersionShowsNothingAndEachBuildAsksItsOwnChannel) {
    // A 64-bit install must never be offered the 32-bit archive, nor the other way round.
    EXPECT_STREQ(SOMBRIX_VERSION_FILE_NAME, sizeof(void*) == 8 ? "version64.txt" : "version32.txt");
    Serve("$version=" SOMBRIX_VERSION "\r\n");
    // Watched from its start, and held at its first request until seen: the
    // check's thread comes and goes quickly.
    testsupport::HoldHttpPath(kVersionFile);
    ProgramProcess sombrix(L"", fDirectory);
    ThreadWatch threads(sombrix.Id());
    HWND main = sombrix.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([] { return Asked(L"HEAD "); }, std::chrono::seconds(30)));
    ASSERT_TRUE(threads.WaitForAWorker()) << "the check's thread was never seen";
    testsupport::ReleaseHttpPath(kVersionFile);
    ASSERT_TRUE(testsupport::WaitUntil(VersionFileFetched, std::chrono::seconds(30)));
    ASSERT_TRUE(threads.WaitForAWorkerToEnd()) << "the check never ended";
    EXPECT_FALSE(::IsWindowVisible(main));
    EXPECT_TRUE(sombrix.TrayIconShown());
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(sombrix.WaitForExit());
}

TEST_F(SombrixVersionCheck, CheckingAgainstADeadServerSaysSoAndChangesNothingElse) {
    Serve("$version=" SOMBRIX_VERSION "\r\nいつもの版\r\n");
    RunningProgram sombrix(L"/a", fDirectory);
    HWND main = sombrix.MainWindow();
    ASSERT_NE(main, nullptr);
    // The start-up check has to fetch its file before the server goes down, or it would meet the
    // dead server itself and the message box could not be put down to the button.
    ASSERT_TRUE(testsupport::WaitUntil(VersionFileFetched, std::chrono::seconds(30)));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ::IsWindowVisible(main) != FALSE; }));
    ::SendMessageW(Tabs(main), TCM_SETCURSEL, kVersionTab, 0);
    HWND check = testsupport::FindDescendant(main, L"Button", L"更新確認");
    ASSERT_NE(check, nullptr);

    // The click that follows is posted, not sent: a sent one would return only after the handler
    // had finished, and a modal box inside it would keep this test from ever pressing OK.
    testsupport::SetHttpServerDown(true);
    ::PostMessageW(check, BM_CLICK, 0, 0);
    HWND box = sombrix.WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    const auto texts = testsupport::StaticTextsOf(box);
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"バージョン情報の取得ができませんでした。"), texts.end());
    EXPECT_EQ(testsupport::WindowText(box), L"Sombrix");
    PressOk(box);
    // After the failure the button has to accept another try, and the program's own version has to
    // stay on the page.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return ::IsWindowEnabled(check) != FALSE; }));
    EXPECT_TRUE(ShowsText(main, L"" SOMBRIX_VERSION));
    EXPECT_TRUE(::IsWindowVisible(main));

    // Closed before property.ini is read, so that the settings examined include whatever the
    // program writes as it ends.
    ASSERT_TRUE(sombrix.Close());
    // AutoCheck stays as it was, nothing else was touched.
    core::ShadowSettings saved(core::CompareTextOrdinalIgnoreCase);
    core::DecodeSettings(testsupport::ReadFileBytes(fDirectory + L"\\property.ini"), saved);
    EXPECT_TRUE(saved.AutoCheck);
}

}  // namespace
