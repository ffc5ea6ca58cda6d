// The updater trusts nothing on its command line: it fetches the signed
// version file itself, decides as the version page does, and downloads only
// the archive that file names, at the size it signs. An archive whose size
// is not the signed one, or that comes too slowly, is refused.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "update_fixture.h"
#include "wine_test_support.h"

namespace {

using namespace updatetest;

std::string ReleaseText() {
    const auto bytes = testsupport::ReadFileBytes(HttpRootPath(L"\\release\\" + kVersionFile));
    return {bytes.begin(), bytes.end()};
}

void ReplaceValue(std::string& text, const std::string& key, const std::string& value) {
    const std::size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos) << key;
    text.replace(at + key.size(), text.find("\r\n", at) - at - key.size(), value);
}

// What a hostile start names: another archive, with its own true digest.
std::wstring HostileUpdaterParameters() {
    return L"/update \"" + testsupport::HttpURL(L"/hostile/settings-entry.zip") + L"\" " +
           testsupport::Sha256HexOfFile(HttpRootPath(L"\\hostile\\settings-entry.zip"));
}

bool HostileArchiveAsked() {
    for (const std::wstring& request : testsupport::HttpRequestLog()) {
        if (request.find(L"/hostile/settings-entry.zip") != std::wstring::npos) {
            return true;
        }
    }
    return false;
}

class UpdateTrustsNothingOnItsCommandLine : public SelfUpdate {};

TEST_F(UpdateTrustsNothingOnItsCommandLine, WithNothingNewerSignedItReportsAndChangesNothing) {
    // The maker offers this very version: nothing to install, whatever the start says.
    std::string text = ReleaseText();
    ReplaceValue(text, "$version=", Narrow(std::wstring(kOwnVersion.begin(), kOwnVersion.end())));
    Serve({text.begin(), text.end()});
    testsupport::ClearHttpRequestLog();
    const FolderSnapshot before = SnapshotOf(fFolder);
    ProgramProcess updater(fExe, HostileUpdaterParameters(), fFolder);
    ExpectFailureReportedAndOldProgramBack();
    EXPECT_FALSE(HostileArchiveAsked());
    EXPECT_TRUE(Contains(testsupport::HttpRequestLog(), L"GET /sombrix/" + kVersionFile));
    ExpectFolderAsBefore(before);
}

TEST_F(UpdateTrustsNothingOnItsCommandLine, WithTheSignedReleaseItInstallsThatAndNeverAsksForTheOther) {
    ServeRelease();
    testsupport::ClearHttpRequestLog();
    ProgramProcess updater(fExe, HostileUpdaterParameters(), fFolder);
    ASSERT_NE(WaitForRestartedCopy(), nullptr);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return VersionOfCopy() == NextVersion(); }));
    EXPECT_FALSE(HostileArchiveAsked());
    EXPECT_TRUE(Contains(testsupport::HttpRequestLog(), L"GET /release/" + kNextArchive));
    // The hostile archive's "property.ini" never replaced the user's.
    EXPECT_EQ(testsupport::ReadFileBytes(fFolder + L"\\property.ini"), fSettings);
}

struct SizeCase {
    std::string name;
    const char* path_prefix;  // where the server serves the archive from: "" plainly, or a path of its faults
    long long size_change;    // added to the signed size
};

class UpdateArchiveSize : public SelfUpdate, public testing::WithParamInterface<SizeCase> {};

TEST_P(UpdateArchiveSize, AnArchiveNotOfTheSignedSizeOrTooSlowIsRefused) {
    const SizeCase& c = GetParam();
    std::string text = ReleaseText();
    const std::size_t size_at = text.find("$size=") + 6;
    const long long size = std::stoll(text.substr(size_at, text.find("\r\n", size_at) - size_at));
    ReplaceValue(text, "$size=", std::to_string(size + c.size_change));
    if (*c.path_prefix) {
        text.replace(text.find("/release/"), 9, std::string(c.path_prefix) + "/release/");
    }
    Serve({text.begin(), text.end()});
    const FolderSnapshot before = SnapshotOf(fFolder);
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, kNextVersion);
    ExpectFailureReportedAndOldProgramBack();
    EXPECT_EQ(NamesOf(SnapshotOf(fFolder)), NamesOf(before));
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdateArchiveSize,
                         testing::Values(
                             // The server announces a length other than the signed size: refused before a byte.
                             SizeCase{"AnnouncedLonger", "", -1}, SizeCase{"AnnouncedShorter", "", 1},
                             // Unannounced: a longer body is cut at the signed size, a shorter one found short.
                             SizeCase{"ChunkedLonger", "/chunked", -1}, SizeCase{"ChunkedShorter", "/chunked", 1},
                             // The right size, a byte every half second: cut at the minimum rate.
                             SizeCase{"Dripped", "/drip", 0}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
