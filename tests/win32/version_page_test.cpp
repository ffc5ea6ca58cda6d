// The version page: what a version file shows, when the update is offered,
// how the update process is asked for, and a check against the tests' server.
#include "sombrix/frame_property_version.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "control_test_form.h"
#include "dialog_driver.h"
#include "win32/thread.h"
#include "win32/version_info.h"
#include "wine_test_support.h"

namespace {

const std::u16string kDigest = u"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
constexpr auto kSigned = core::ReleaseTrust::Verified;
constexpr wchar_t kVersionFile[] = L"/sombrix/" SOMBRIX_VERSION_FILE_NAME;
const std::u16string kChannel = sizeof(void*) == 8 ? u"64bit" : u"32bit";

// The facts a release signs behind its notes: this build's channel, a size.
std::u16string Facts(std::u16string_view more = u"", std::u16string_view channel = kChannel) {
    return u'\0' + (u"$channel=" + std::u16string(channel)) + u"\r\n$size=1000\r\n" + std::u16string(more);
}

struct VersionPage : controltest::Page {
    sombrix::TFrameProperty_Version frame{Parent()};
    std::optional<ui::LaunchRequest> launched;
    int launches = 0;
    bool launch_starts = true;  // false: the shell refused, or the user declined elevation

    VersionPage() {
        frame.FillParent();
        frame.SetValue();
        frame.Launch = [this](HWND, const ui::LaunchRequest& request) {
            launched = request;
            ++launches;
            return launch_starts;
        };
    }
    void Press(ui::Window& button) { ::SendMessageW(button.Handle(), BM_CLICK, 0, 0); }
};

TEST(VersionPage, ShowsTheTitleLineAndTheProgramsOwnVersion) {
    VersionPage page;
    EXPECT_EQ(page.frame.LAppName.Text(), sizeof(void*) == 8 ? u"テスト 64bit" : u"テスト 32bit");
    EXPECT_EQ(page.frame.LVersion.Text(), ui::GetFileVersion(ui::ExecutablePath()));
    EXPECT_EQ(page.frame.LNewVersion.Text(), u"?.?.?.?");
}

TEST(VersionPage, AFileWithVersionUrlAndDigestOffersTheUpdateAndShowsOnlyTheNotes) {
    VersionPage page;
    page.frame.VersionCheck(u"新しい版\r\n$version=0.4.0.0\r\n$url=http://h/Sombrix.zip\r\n$sha256=" + kDigest +
                                u"\r\n$version=9.9.9.9\r\n$memo\r\n" + Facts(),
                            kSigned);
    EXPECT_EQ(page.frame.LNewVersion.Text(), u"0.4.0.0");
    EXPECT_EQ(page.frame.MemoReleaseNote.Text(), u"新しい版\r\n$memo\r\n");
    EXPECT_TRUE(page.frame.BtnAutoUpdate.Enabled());
    // The tests' folder is the user's to write: an update there runs with the user's rights.
    EXPECT_FALSE(page.frame.CBElevation.Enabled());
    EXPECT_TRUE(page.frame.BtnCheckVersion.Enabled());

    // Then an empty text: nothing known, nothing offered.
    page.frame.VersionCheck(u"", kSigned);
    EXPECT_EQ(page.frame.LNewVersion.Text(), u"?.?.?.?");
    EXPECT_EQ(page.frame.MemoReleaseNote.Text(), u"");
    EXPECT_FALSE(page.frame.BtnAutoUpdate.Enabled());
    EXPECT_FALSE(page.frame.CBElevation.Enabled());
}

TEST(VersionPage, NoUpdateIsOfferedWithoutAUsableArchiveNameAndDigest) {
    for (const std::u16string& file :
         {std::u16string(u"$version=1\r\n$url=http://h/Sombrix.zip\r\n"), u"$version=1\r\n$url=\r\n$sha256=" + kDigest,
          u"$version=1\r\n$url=http://h/..\r\n$sha256=" + kDigest,
          std::u16string(u"$version=1\r\n$url=http://h/a.zip\r\n$sha256=xyz"),
          u"$version=1\r\n$url=http://h/property.ini\r\n$sha256=" + kDigest}) {
        VersionPage page;
        page.frame.VersionCheck(file, kSigned);
        EXPECT_FALSE(page.frame.BtnAutoUpdate.Enabled());
        page.frame.AutoUpdate();
        EXPECT_FALSE(page.launched.has_value());
    }
}

TEST(VersionPage, AFileTheMakerDidNotSignShowsItsVersionAndNotesButOffersNothing) {
    const std::u16string file =
        u"$version=0.4.0.0\r\n$url=http://h/dl/Sombrix-0.4.zip\r\n$sha256=" + kDigest + u"\r\n新しい版\r\n" + Facts();
    struct Row {
        core::ReleaseTrust trust;
        std::u16string notice;
    };
    for (const Row& row : {Row{core::ReleaseTrust::Unverified, u"※署名を確認できないリリースです"},
                           Row{core::ReleaseTrust::NoKey, u"※この版は自動更新に未対応です"}}) {
        VersionPage page;
        page.frame.VersionCheck(file, row.trust);
        EXPECT_EQ(page.frame.LNewVersion.Text(), u"0.4.0.0");
        EXPECT_EQ(page.frame.MemoReleaseNote.Text(), u"新しい版\r\n");
        EXPECT_FALSE(page.frame.BtnAutoUpdate.Enabled());
        EXPECT_FALSE(page.frame.CBElevation.Enabled());
        EXPECT_EQ(page.frame.LUpdateNotice.Text(), row.notice);
        page.frame.AutoUpdate();
        EXPECT_FALSE(page.launched.has_value());
        // The notice fits beside the notes' caption, which it leaves whole.
        EXPECT_LE(testsupport::TextWidthOf(page.frame.LUpdateNotice.Handle()),
                  testsupport::ClientWidthOf(page.frame.LUpdateNotice.Handle()));
        EXPECT_LE(testsupport::TextWidthOf(page.frame.Label8.Handle()),
                  testsupport::ClientWidthOf(page.frame.Label8.Handle()));

        // The same file signed: offered, and the notice goes (a build without a key never gets there).
        page.frame.VersionCheck(file, kSigned);
        EXPECT_TRUE(page.frame.BtnAutoUpdate.Enabled());
        EXPECT_EQ(page.frame.LUpdateNotice.Text(), u"");
    }
    // A file that names no archive needs no notice.
    VersionPage page;
    page.frame.VersionCheck(u"$version=0.4.0.0\r\n", core::ReleaseTrust::Unverified);
    EXPECT_EQ(page.frame.LUpdateNotice.Text(), u"");
}

struct RefusalCase {
    std::string name;
    std::u16string version;
    std::u16string facts;
    std::u16string notice;
};

class VersionPageRefusal : public testing::TestWithParam<RefusalCase> {};

// A signed file that is not for this build at this moment: its version and
// notes show, the update is not offered, and the notice says why.
TEST_P(VersionPageRefusal, ShowsTheSignedReleaseAndSaysWhyItIsNotOffered) {
    const RefusalCase& c = GetParam();
    VersionPage page;
    page.frame.VersionCheck(u"$version=" + c.version + u"\r\n$url=http://h/dl/Sombrix.zip\r\n$sha256=" + kDigest +
                                u"\r\n古い版\r\n" + c.facts,
                            kSigned);
    EXPECT_EQ(page.frame.LNewVersion.Text(), c.version);
    EXPECT_EQ(page.frame.MemoReleaseNote.Text(), u"古い版\r\n");
    EXPECT_FALSE(page.frame.BtnAutoUpdate.Enabled());
    EXPECT_EQ(page.frame.LUpdateNotice.Text(), c.notice);
    EXPECT_LE(testsupport::TextWidthOf(page.frame.LUpdateNotice.Handle()),
              testsupport::ClientWidthOf(page.frame.LUpdateNotice.Handle()));
    page.frame.AutoUpdate();
    EXPECT_FALSE(page.launched.has_value());
}

const std::u16string kOwnVersion = u"" SOMBRIX_VERSION;

INSTANTIATE_TEST_SUITE_P(
    Table, VersionPageRefusal,
    testing::Values(RefusalCase{"Older", u"0.0.1.0", Facts(), u"※お使いの版より新しくありません"},
                    RefusalCase{"Same", kOwnVersion, Facts(), u"※お使いの版より新しくありません"},
                    RefusalCase{"NotFourParts", u"9.9", Facts(), u"※お使いの版より新しくありません"},
                    RefusalCase{"OtherChannel", u"9.9.9.9", Facts(u"", sizeof(void*) == 8 ? u"32bit" : u"64bit"),
                                u"※別のビット版向けのリリースです"},
                    RefusalCase{"Expired", u"9.9.9.9", Facts(u"$expires=2001-01-01T00:00:00Z\r\n"),
                                u"※期限切れのリリースです"},
                    RefusalCase{"NoFacts", u"9.9.9.9", u"", u"※自動更新の情報がないリリースです"}),
    [](const auto& info) { return info.param.name; });

TEST(VersionPage, AnExpiryStillToComeOffersTheUpdate) {
    VersionPage page;
    page.frame.VersionCheck(u"$version=9.9.9.9\r\n$url=http://h/dl/Sombrix.zip\r\n$sha256=" + kDigest +
                                Facts(u"$expires=2999-01-01T00:00:00Z\r\n"),
                            kSigned);
    EXPECT_TRUE(page.frame.BtnAutoUpdate.Enabled());
    EXPECT_EQ(page.frame.LUpdateNotice.Text(), u"");
}

TEST(VersionPage, AutoUpdateStartsThisProgramOnceWithTheArchiveAndItsDigestAndTouchesNoFile) {
    // A file named like the archive beside the program is the user's own now:
    // the updater downloads under a private name.
    const std::u16string exe = ui::ExecutablePath();
    const std::wstring program_folder(exe.begin(), exe.begin() + static_cast<ptrdiff_t>(exe.find_last_of(u'\\')));
    const std::wstring users_file = program_folder + L"\\Sombrix-0.4.zip";
    ASSERT_TRUE(testsupport::WriteFileBytes(users_file, {1, 2, 3}));

    VersionPage page;
    page.frame.VersionCheck(u"$version=0.4.0.0\r\n$url=http://h/dl/Sombrix-0.4.zip\r\n$sha256=" + kDigest + Facts(),
                            kSigned);
    page.Press(page.frame.BtnAutoUpdate);
    ASSERT_TRUE(page.launched.has_value());
    EXPECT_EQ(page.launched->Verb, u"");
    EXPECT_EQ(page.launched->File, ui::ExecutablePath());
    // Just the switch: the updater fetches and checks the signed file itself.
    EXPECT_EQ(page.launched->Parameters, u"/update");
    EXPECT_EQ(testsupport::ReadFileBytes(users_file), (std::vector<unsigned char>{1, 2, 3}));
    ::DeleteFileW(users_file.c_str());

    // A second click (a double click) starts no second updater.
    EXPECT_FALSE(page.frame.BtnAutoUpdate.Enabled());
    page.frame.AutoUpdate();
    EXPECT_EQ(page.launches, 1);
}

// A program in a folder that only administrators can write, as the
// readonly_folder fixture makes one.
struct ProtectedVersionPage : VersionPage {
    ProtectedVersionPage() {
        std::string why_not;
        folder = testsupport::ReadOnlyProgramFolder(&why_not);
        EXPECT_FALSE(folder.empty()) << why_not;
        frame.ProgramFolder = testsupport::U(folder);
    }
    std::wstring folder;
};

TEST(VersionPageInAProtectedFolder, OffersElevationThereAndNowhereElse) {
    ProtectedVersionPage page;
    const std::u16string offered = u"$version=0.4.0.0\r\n$url=http://h/Sombrix.zip\r\n$sha256=" + kDigest + Facts();
    page.frame.VersionCheck(offered, kSigned);
    EXPECT_TRUE(page.frame.CBElevation.Enabled());
    page.frame.VersionCheck(u"", kSigned);
    EXPECT_FALSE(page.frame.CBElevation.Enabled()) << "nothing offered, nothing to elevate";
    // The same page for a folder the user can write: the box goes and takes the shield with it.
    page.frame.VersionCheck(offered, kSigned);
    page.Press(page.frame.CBElevation);
    ASSERT_TRUE(page.frame.BtnAutoUpdate.Shield());
    const std::wstring writable = testsupport::MakeTempDirectory(L"version-page");
    page.frame.ProgramFolder = testsupport::U(writable);
    page.frame.VersionCheck(offered, kSigned);
    EXPECT_FALSE(page.frame.CBElevation.Enabled());
    EXPECT_FALSE(page.frame.BtnAutoUpdate.Shield());
    page.Press(page.frame.BtnAutoUpdate);
    ASSERT_TRUE(page.launched.has_value());
    EXPECT_EQ(page.launched->Verb, u"") << "the update runs with the user's rights";
    ::RemoveDirectoryW(writable.c_str());
}

TEST(VersionPageInAProtectedFolder, AnUpdaterThatCouldNotStartGivesTheButtonBackAndElevationAsksForRunas) {
    ProtectedVersionPage page;
    page.launch_starts = false;  // declined
    page.frame.VersionCheck(u"$version=0.4.0.0\r\n$url=http://h/dl/Sombrix-0.4.zip\r\n$sha256=" + kDigest + Facts(),
                            kSigned);
    // With the box ticked the button carries the shield and asks for elevation.
    page.Press(page.frame.CBElevation);
    EXPECT_TRUE(page.frame.BtnAutoUpdate.Shield());
    page.Press(page.frame.BtnAutoUpdate);
    ASSERT_TRUE(page.launched.has_value());
    EXPECT_EQ(page.launched->Verb, u"runas");
    EXPECT_TRUE(page.frame.BtnAutoUpdate.Enabled());
    page.Press(page.frame.CBElevation);
    EXPECT_FALSE(page.frame.BtnAutoUpdate.Shield());
    page.Press(page.frame.BtnAutoUpdate);
    EXPECT_EQ(page.launched->Verb, u"");
    EXPECT_EQ(page.launches, 2);
}

// The program's own check goes to the version file's build-time address,
// which the tests' server answers.
void RunPageCheck(VersionPage& page) {
    page.Press(page.frame.BtnCheckVersion);
    EXPECT_FALSE(page.frame.BtnCheckVersion.Enabled());
    testsupport::WaitUntil(
        [&] {
            testsupport::PumpMessages(std::chrono::milliseconds(20));
            return page.frame.BtnCheckVersion.Enabled();
        },
        std::chrono::seconds(60));
}

TEST(VersionPage, CheckShowsTheServedFileAndAFailedCheckKeepsWhatWasShown) {
    const std::u16string facts = Facts();
    const std::string file = "$version=0.5.0.0\r\n$url=http://127.0.0.1/Sombrix.zip\r\n$sha256=" +
                             std::string(kDigest.begin(), kDigest.end()) + "\r\nnote\r\n" +
                             std::string(facts.begin(), facts.end());
    ASSERT_TRUE(testsupport::WriteHttpFile(kVersionFile, {file.begin(), file.end()}));
    ASSERT_TRUE(testsupport::SignHttpFile(kVersionFile));
    VersionPage page;
    RunPageCheck(page);
    EXPECT_EQ(page.frame.LNewVersion.Text(), u"0.5.0.0");
    EXPECT_EQ(page.frame.MemoReleaseNote.Text(), u"note\r\n");
    EXPECT_TRUE(page.frame.BtnAutoUpdate.Enabled());
    EXPECT_EQ(page.frame.LUpdateNotice.Text(), u"");

    // Signed by a key this build does not hold: shown, not offered.
    ASSERT_TRUE(testsupport::SignHttpFile(kVersionFile, L"stranger"));
    RunPageCheck(page);
    EXPECT_EQ(page.frame.LNewVersion.Text(), u"0.5.0.0");
    EXPECT_FALSE(page.frame.BtnAutoUpdate.Enabled());
    EXPECT_EQ(page.frame.LUpdateNotice.Text(), u"※署名を確認できないリリースです");
    ASSERT_TRUE(testsupport::SignHttpFile(kVersionFile));
    RunPageCheck(page);
    EXPECT_TRUE(page.frame.BtnAutoUpdate.Enabled());

    // The file is gone: the box says so, and the page keeps what it showed.
    ASSERT_TRUE(testsupport::DeleteHttpFile(kVersionFile));
    std::vector<std::wstring> box_texts;
    testsupport::DialogDriver driver(L"#32770", nullptr, [&](HWND box) {
        box_texts = testsupport::StaticTextsOf(box);
        ::SendMessageW(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    });
    RunPageCheck(page);
    ASSERT_TRUE(driver.Found());
    EXPECT_NE(std::find(box_texts.begin(), box_texts.end(), L"バージョン情報の取得ができませんでした。"), box_texts.end());
    EXPECT_EQ(page.frame.LNewVersion.Text(), u"0.5.0.0");
    EXPECT_EQ(page.frame.MemoReleaseNote.Text(), u"note\r\n");
    EXPECT_TRUE(page.frame.BtnAutoUpdate.Enabled());
}

TEST(VersionPage, ACheckThatCannotStartLeavesTheButtonUsableForTheNextOne) {
    const std::string file = "$version=0.6.0.0\r\n";
    ASSERT_TRUE(testsupport::WriteHttpFile(kVersionFile, {file.begin(), file.end()}));
    VersionPage page;
    ui::Thread::FailNextStarts(1);
    page.Press(page.frame.BtnCheckVersion);
    EXPECT_TRUE(page.frame.BtnCheckVersion.Enabled());
    RunPageCheck(page);
    EXPECT_EQ(page.frame.LNewVersion.Text(), u"0.6.0.0");
    // Other tests start Sombrix with its start-up check on.
    testsupport::DeleteHttpFile(kVersionFile);
    testsupport::DeleteHttpFile(std::wstring(kVersionFile) + L".sig");
}

}  // namespace
