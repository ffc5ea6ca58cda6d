// Only the maker can publish an update: a copy of Sombrix offers "自動更新"
// only for a version file signed with a key built into it. A file changed on
// the server after signing, one without its signature, or one whose signature
// the server never sends shows its version and notes, and nothing else
// happens; a build given no key never offers an update.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/settings_file.h"
#include "core/text_compare.h"
#include "update_fixture.h"
#include "wine_test_support.h"

namespace {

using namespace updatetest;

constexpr wchar_t kNotVerified[] = L"※署名を確認できないリリースです";
constexpr wchar_t kNotBuiltIn[] = L"※この版は自動更新に未対応です";

class SignedRelease : public SelfUpdate {
protected:
    std::string ReleaseText() const {
        const auto bytes = testsupport::ReadFileBytes(HttpRootPath(L"\\release\\" + kVersionFile));
        return {bytes.begin(), bytes.end()};
    }

    // The version is on the page, the update is not offered, and a click on
    // the disabled button starts nothing.
    void ExpectShownButNotOffered(ProgramProcess& sombrix, const wchar_t* notice,
                                  const std::wstring& version = kNextVersion) {
        HWND main = OpenVersionPageAndCheck(sombrix, version);
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(testsupport::WaitUntil([&] { return Contains(testsupport::StaticTextsOf(main), notice); },
                                           std::chrono::seconds(20)));
        HWND check = testsupport::FindDescendant(main, L"Button", L"更新確認");
        EXPECT_TRUE(testsupport::WaitUntil([&] { return ::IsWindowEnabled(check) != FALSE; }));
        HWND update = testsupport::FindDescendant(main, L"Button", L"自動更新");
        ASSERT_NE(update, nullptr);
        EXPECT_FALSE(::IsWindowEnabled(update));
        EXPECT_FALSE(::IsWindowEnabled(testsupport::FindDescendant(main, L"Button", L"管理者権限で実行する")));
        // The click is handled before the message returns, and an updater
        // would have been started by then (the shell starts it before it
        // returns): none runs beside the copy.
        ::SendMessageW(update, BM_CLICK, 0, 0);
        EXPECT_EQ(ProcessesOfCopy().size(), 1u) << "an updater was started";
        EXPECT_EQ(MainWindowsOfCopy().size(), 1u);
    }

    // Closes the copy as the user would and waits until it has ended.
    void CloseCopy(ProgramProcess& sombrix) {
        for (HWND main : MainWindowsOfCopy()) {
            ::PostMessageW(main, WM_CLOSE, 0, 0);
        }
        ASSERT_TRUE(sombrix.WaitForExit(30000));
    }
};

TEST_F(SignedRelease, AVersionFileChangedOnTheServerAfterSigningIsShownButNeverOffered) {
    ServeRelease();
    // A breach: the same signed file now names another archive, with its digest.
    std::string text = ReleaseText();
    const std::string hostile_url = Narrow(testsupport::HttpURL(L"/hostile/settings-entry.zip"));
    const std::string hostile_digest =
        Narrow(testsupport::Sha256HexOfFile(HttpRootPath(L"\\hostile\\settings-entry.zip")));
    const auto replace_value = [&](const std::string& key, const std::string& value) {
        const std::size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos);
        text.replace(at + key.size(), text.find("\r\n", at) - at - key.size(), value);
    };
    replace_value("$url=", hostile_url);
    replace_value("$sha256=", hostile_digest);
    ASSERT_TRUE(testsupport::WriteHttpFile(L"/sombrix/" + kVersionFile, {text.begin(), text.end()}));

    const FolderSnapshot before = SnapshotOf(fFolder);
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    ExpectShownButNotOffered(sombrix, kNotVerified);
    const auto log = testsupport::HttpRequestLog();
    EXPECT_FALSE(Contains(log, L"GET /hostile/settings-entry.zip"));
    EXPECT_FALSE(Contains(log, L"HEAD /hostile/settings-entry.zip"));
    CloseCopy(sombrix);
    ExpectFolderAsBefore(before);
}

TEST_F(SignedRelease, NoSignatureOrOneTheServerNeverSendsIsNotOfferedAndTheSignedOneThenIs) {
    ProgramProcess sombrix(fExe, L"/a", fFolder);

    // The release without its signature (the server answers 404 for it).
    ServeUnsigned(testsupport::ReadFileBytes(HttpRootPath(L"\\release\\" + kVersionFile)));
    ExpectShownButNotOffered(sombrix, kNotVerified);

    // Signed, but the server stalls on the signature: after the stall
    // deadline the file shows, unverified.
    ServeRelease();
    testsupport::SilenceHttpPath(L"/sombrix/" + kVersionFile + L".sig");
    ExpectShownButNotOffered(sombrix, kNotVerified);

    // The same program offers the release once its signature comes.
    testsupport::ClearHttpRequestLog();
    HWND main = OpenVersionPageAndCheck(sombrix, kNextVersion);
    ASSERT_NE(main, nullptr);
    HWND update = testsupport::FindDescendant(main, L"Button", L"自動更新");
    EXPECT_TRUE(testsupport::WaitUntil([&] { return ::IsWindowEnabled(update) != FALSE; }));
    EXPECT_FALSE(Contains(testsupport::StaticTextsOf(main), kNotVerified));
    CloseCopy(sombrix);
}

// The release as the maker signed it, changed and signed again with the
// maker's key: what a maker's file for another case would be.
struct RefusedCase {
    std::string name;
    std::function<void(std::string& text)> change;
    std::wstring shown_version;
    std::wstring notice;
};

class SignedReleaseRefused : public SignedRelease, public testing::WithParamInterface<RefusedCase> {};

TEST_P(SignedReleaseRefused, IsShownWithItsNotesButNeverOfferedNorDownloaded) {
    const RefusedCase& c = GetParam();
    std::string text = ReleaseText();
    c.change(text);
    Serve({text.begin(), text.end()});
    testsupport::ClearHttpRequestLog();
    const FolderSnapshot before = SnapshotOf(fFolder);
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    ExpectShownButNotOffered(sombrix, c.notice.c_str(), c.shown_version);
    for (const std::wstring& request : testsupport::HttpRequestLog()) {
        EXPECT_EQ(request.find(kNextArchive), std::wstring::npos) << "the archive was fetched: " << Narrow(request);
    }
    CloseCopy(sombrix);
    ExpectFolderAsBefore(before);
}

void ReplaceLine(std::string& text, const std::string& key, const std::string& value) {
    const std::size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos) << key;
    text.replace(at + key.size(), text.find("\r\n", at) - at - key.size(), value);
}

const std::string kOlder = "0.0.1.0";

INSTANTIATE_TEST_SUITE_P(
    Cases, SignedReleaseRefused,
    testing::Values(
        // A rollback: the maker's own older release served again.
        RefusedCase{"OlderVersion", [](std::string& text) { ReplaceLine(text, "$version=", kOlder); },
                    std::wstring(kOlder.begin(), kOlder.end()), L"※お使いの版より新しくありません"},
        RefusedCase{"SameVersion",
                    [](std::string& text) {
                        ReplaceLine(text, "$version=", Narrow(std::wstring(kOwnVersion.begin(), kOwnVersion.end())));
                    },
                    std::wstring(kOwnVersion.begin(), kOwnVersion.end()), L"※お使いの版より新しくありません"},
        // The other build's file at this build's address.
        RefusedCase{
            "OtherChannel",
            [](std::string& text) { ReplaceLine(text, "$channel=", ThisChannel() == "64bit" ? "32bit" : "64bit"); },
            kNextVersion, L"※別のビット版向けのリリースです"},
        RefusedCase{"Expired", [](std::string& text) { text += "$expires=2001-01-01T00:00:00Z\r\n"; }, kNextVersion,
                    L"※期限切れのリリースです"},
        // A release from before the facts: everything up to the NUL.
        RefusedCase{"WithoutFacts", [](std::string& text) { text.resize(text.find('\0')); }, kNextVersion,
                    L"※自動更新の情報がないリリースです"}),
    [](const auto& info) { return info.param.name; });

// The same program, built without SOMBRIX_UPDATE_PUBLIC_KEYS.
class ReleaseForABuildWithoutKey : public SignedRelease {
protected:
    std::wstring SourceExe() const override {
        return testsupport::WindowsPathFromUnixPath(SOMBRIX_WITHOUT_KEY_EXE_UNIX_PATH);
    }
};

TEST_F(ReleaseForABuildWithoutKey, IsNeverOfferedNorAnnouncedAndThePageSaysWhy) {
    ServeRelease();
    // At start, with the check on: the release is fetched, no signature is
    // asked for, and nothing is announced.
    {
        core::ShadowSettings settings(core::CompareTextOrdinalIgnoreCase);
        core::SetDefaultSettings(settings);
        settings.AutoCheck = true;
        ASSERT_TRUE(testsupport::WriteFileBytes(fFolder + L"\\property.ini", core::EncodeSettings(settings)));
        testsupport::ClearHttpRequestLog();
        testsupport::HoldHttpPath(L"/sombrix/" + kVersionFile);
        ProgramProcess sombrix(fExe, L"", fFolder);
        // Watched from its start, and held at its first request until seen:
        // the check comes and goes quickly.
        ThreadWatch threads(sombrix.Id());
        HWND main = sombrix.WaitForMainWindow();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(testsupport::WaitUntil(
            [] { return Contains(testsupport::HttpRequestLog(), L"HEAD /sombrix/" + kVersionFile); },
            std::chrono::seconds(30)));
        ASSERT_TRUE(threads.WaitForAWorker()) << "the check's thread was never seen";
        testsupport::ReleaseHttpPath(L"/sombrix/" + kVersionFile);
        ASSERT_TRUE(testsupport::WaitUntil(
            [] { return Contains(testsupport::HttpRequestLog(), L"GET /sombrix/" + kVersionFile); },
            std::chrono::seconds(30)));
        // The check's thread has ended: its result has been handled.
        ASSERT_TRUE(threads.WaitForAWorkerToEnd()) << "the check never ended";
        EXPECT_FALSE(::IsWindowVisible(main));
        EXPECT_TRUE(sombrix.TrayIconShown());
        EXPECT_FALSE(Contains(testsupport::HttpRequestLog(), L"HEAD /sombrix/" + kVersionFile + L".sig"));
        CloseCopy(sombrix);
    }
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    ExpectShownButNotOffered(sombrix, kNotBuiltIn);
    CloseCopy(sombrix);
}

}  // namespace
