#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/release_signature.h"
#include "core/update_offer.h"
#include "core/version_file.h"
#include "win32/button.h"
#include "win32/check_box.h"
#include "win32/frame.h"
#include "win32/group_box.h"
#include "win32/image.h"
#include "win32/label.h"
#include "win32/memo.h"
#include "win32/shell.h"
#include "win32/worker_link.h"

namespace sombrix {

class TVersionChecker;

// The "バージョン" page: this program's version, the newest one and its
// release notes from the version file, a check on demand, the download page,
// and the start of the self-update.
class TFrameProperty_Version : public ui::Frame {
public:
    explicit TFrameProperty_Version(HWND parent);
    ~TFrameProperty_Version() override;

    // The title line and this program's own version.
    void SetValue();
    // Shows what a version file says (TVersionChecker's Source); an empty
    // text shows no newer version. The update is offered only when trust says
    // the maker signed the file and its version and facts are for this build
    // (core::UpdateOfferOf); otherwise the notice says why not.
    void VersionCheck(std::u16string_view source, core::ReleaseTrust trust);
    // Starts the update process for the offered archive.
    void AutoUpdate();

    const std::u16string& Version() const { return fVersion; }
    const std::u16string& NewVersion() const { return fContent.NewVersion; }

    // How the update process is started (true when it started); the tests
    // look at the request instead of starting a second program.
    std::function<bool(HWND owner, const ui::LaunchRequest& request)> Launch;
    // The folder whose rights decide whether elevation is offered: the
    // executable's (the tests give another).
    std::u16string ProgramFolder;

    // The frame around the whole page.
    ui::GroupBox GroupBox1;
    // Label7 is the caption "最新版：", Label8 "リリースノート：".
    ui::Label LAppName, LLocalVersion, LVersion, Label7, LNewVersion, Label8;
    // Why "自動更新" stays off although the file names an archive.
    ui::Label LUpdateNotice;
    // The "Sombrix ダウンロード" banner: a click opens the download page.
    ui::Image Image1;
    ui::Button BtnCheckVersion, BtnAutoUpdate;
    ui::CheckBox CBElevation, CBAutoCheck;
    ui::Memo MemoReleaseNote;

private:
    void BtnCheckVersionClick();
    void VersionCheckerTerminate(const std::u16string& source, core::ReleaseTrust trust);
    void CBElevationClick();
    void Image1Click();
    void DrawBanner();
    void Layout(int width, int height) override;

    std::u16string fVersion;
    core::VersionPageContent fContent;
    core::UpdateOffer fOffer = core::UpdateOffer::None;
    // A check still running when the page goes reports to nobody.
    ui::WorkerLink<TVersionChecker> fVersionChecker;
    std::u16string fVersionSource;
};

}  // namespace sombrix
