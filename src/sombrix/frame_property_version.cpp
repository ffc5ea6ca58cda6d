#include "sombrix/frame_property_version.h"

#include "core/path_text.h"
#include "core/text_format.h"
#include "core/update_names.h"
#include "core/update_plan.h"
#include "sombrix/release_fetch.h"
#include "sombrix/settings_page_font.h"
#include "sombrix/update_keys.h"
#include "sombrix/version_checker.h"
#include "win32/application.h"
#include "win32/font.h"
#include "win32/owner_only_folder.h"
#include "win32/version_info.h"

namespace sombrix {

namespace {
constexpr char16_t kUnknownVersion[] = u"?.?.?.?";

std::u16string_view NoticeOf(core::UpdateOffer offer) {
    switch (offer) {
        case core::UpdateOffer::NotVerified:
            return core::Text(core::TextId::VersionPageNotVerified);
        case core::UpdateOffer::NotBuiltIn:
            return core::Text(core::TextId::VersionPageNotBuiltIn);
        case core::UpdateOffer::NotNewer:
            return core::Text(core::TextId::VersionPageNotNewer);
        case core::UpdateOffer::NoFacts:
            return core::Text(core::TextId::VersionPageNoFacts);
        case core::UpdateOffer::OtherChannel:
            return core::Text(core::TextId::VersionPageOtherChannel);
        case core::UpdateOffer::Expired:
            return core::Text(core::TextId::VersionPageExpired);
        case core::UpdateOffer::None:
        case core::UpdateOffer::Offered:
            break;
    }
    return u"";
}

// The design at 96 DPI: the frame, and left, top, width, height of each control.
constexpr int kDesignWidth = 379;
constexpr int kDesignHeight = 336;
constexpr int kLabelHeight = 19;
constexpr int kTitleFontHeight = 20;  // 15 points
constexpr int kNotesFontHeight = 16;
constexpr int kBannerWidth = 137;
constexpr int kBannerHeight = 41;

// This build's word size, as the title line shows it.
constexpr std::u16string_view kBitness = sizeof(void*) == 8 ? u"64" : u"32";
}  // namespace

TFrameProperty_Version::TFrameProperty_Version(HWND parent) {
    CreateFrame(parent, kSettingsPageFontFace, kSettingsPageFontHeight);
    GroupBox1.Create(Handle());
    const HWND box = GroupBox1.Handle();
    LAppName.Create(box, u"Application Title");
    LLocalVersion.Create(box, core::Text(core::TextId::VersionPageVersion));
    LVersion.Create(box, kUnknownVersion);
    Label7.Create(box, core::Text(core::TextId::VersionPageLatest));
    LNewVersion.Create(box, kUnknownVersion);
    Image1.Create(box, /*focusable=*/true);
    Image1.SetHandCursor(true);
    Image1.OnClick = [this] { Image1Click(); };
    BtnCheckVersion.Create(box, core::Text(core::TextId::VersionPageCheck));
    BtnCheckVersion.OnClick = [this] { BtnCheckVersionClick(); };
    CBAutoCheck.Create(box, core::Text(core::TextId::VersionPageAutoCheck));
    CBAutoCheck.OnClick = [this] { CBElevationClick(); };
    BtnAutoUpdate.Create(box, core::Text(core::TextId::VersionPageAutoUpdate));
    BtnAutoUpdate.OnClick = [this] { AutoUpdate(); };
    BtnAutoUpdate.SetEnabled(false);
    CBElevation.Create(box, core::Text(core::TextId::VersionPageRunAsAdmin));
    CBElevation.OnClick = [this] { CBElevationClick(); };
    CBElevation.SetEnabled(false);
    Label8.Create(box, core::Text(core::TextId::VersionPageReleaseNotes));
    LUpdateNotice.Create(box, u"", ui::Label::Align::Right);
    MemoReleaseNote.Create(box, ui::MemoScrollBars::kVertical);
    MemoReleaseNote.SetReadOnly(true);

    ApplyFont();
    const HFONT frame_font = ui::InheritedFont(Handle());
    LAppName.SetOwnFont(ui::CreateResizedFont(frame_font, Scale(kTitleFontHeight)));
    // The notes come as the server sends them; other languages read them in
    // the page's own font.
    if (core::CurrentLanguage() == core::Language::Japanese) {
        constexpr char16_t kNotesFace[] = u"ＭＳ Ｐゴシック";
        MemoReleaseNote.SetOwnFont(ui::FontFaceInstalled(kNotesFace)
                                       ? ui::CreateFontOfHeight(kNotesFace, Scale(kNotesFontHeight))
                                       : ui::CreateResizedFont(frame_font, Scale(kNotesFontHeight)));
    }
    DrawBanner();

    Launch = [](HWND owner, const ui::LaunchRequest& request) { return ui::LaunchThroughShell(owner, request); };
    ProgramFolder = std::u16string(core::FolderOf(ui::ExecutablePath()));
}

TFrameProperty_Version::~TFrameProperty_Version() {
    // The completion callback captures this and writes to the controls, so the link to the checker
    // is cut before the windows are destroyed.
    fVersionChecker.Abandon();
    Destroy();
}

void TFrameProperty_Version::SetValue() {
    LAppName.SetText(core::FormatText(core::TextId::VersionPageTitle, ui::Application::Instance().Title(), kBitness));
    fVersion = ui::GetFileVersion(ui::ExecutablePath());
    LVersion.SetText(fVersion);
}

void TFrameProperty_Version::VersionCheck(std::u16string_view source, core::ReleaseTrust trust) {
    const auto lines = core::SplitVersionLines(source);
    fContent = core::ApplyVersionSource(lines);
    MemoReleaseNote.SetText(fContent.Notes);
    LNewVersion.SetText(fContent.NewVersion);
    BtnCheckVersion.SetEnabled(true);
    // Only an archive that can be checked, named by the maker for a newer
    // version of this build, is offered; the version and the notes show
    // whoever signed them.
    fOffer = core::UpdateOfferOfSource(source, trust, ThisBuild(fVersion));
    const bool offers_update = fOffer == core::UpdateOffer::Offered;
    BtnAutoUpdate.SetEnabled(offers_update);
    // Elevation only where the folder keeps this user out: in one the user can
    // write, an elevated updater would act on files any program can plant.
    // The folder is tried (a file made and dropped) only when there is an
    // update to elevate.
    const bool offers_elevation =
        offers_update && core::OffersElevation(offers_update, ui::FolderWriteAccessOf(ProgramFolder));
    CBElevation.SetEnabled(offers_elevation);
    if (!offers_elevation && CBElevation.Checked()) {
        CBElevation.SetChecked(false);
        CBElevationClick();
    }
    LUpdateNotice.SetText(NoticeOf(fOffer));
}

// One check at a time: a click during a running check is ignored, and the button stays disabled
// from here until the result arrives or the start fails.
void TFrameProperty_Version::BtnCheckVersionClick() {
    if (fVersionChecker.Running()) {
        return;
    }
    BtnCheckVersion.SetEnabled(false);
    const bool started = fVersionChecker.Start(
        [](TVersionChecker& checker) {
            checker.URL = VersionFileURL();
            checker.Keys = BuiltInUpdateKeys();
            checker.StallTimeout = UpdateStallTimeout();
        },
        [this](TVersionChecker& checker) { VersionCheckerTerminate(checker.Source, checker.Trust); });
    if (!started) {
        BtnCheckVersion.SetEnabled(true);  // no thread: the button works again
    }
}

// An empty source means the check failed. In that case only fVersionSource is overwritten: the
// labels, fContent and fOffer keep what the last successful check gave, so an update offered
// earlier stays available.
void TFrameProperty_Version::VersionCheckerTerminate(const std::u16string& source, core::ReleaseTrust trust) {
    fVersionSource = source;
    BtnCheckVersion.SetEnabled(true);
    if (!fVersionSource.empty()) {
        VersionCheck(fVersionSource, trust);
    } else {
        ui::Application::Instance().ShowMessageBox(core::Text(core::TextId::VersionPageCheckFailed),
                                                   MB_OK | MB_ICONERROR);
    }
}

// The button's shield is more than decoration: AutoUpdate reads it back to decide whether to ask
// for elevation.
void TFrameProperty_Version::CBElevationClick() { BtnAutoUpdate.SetShield(CBElevation.Checked()); }

void TFrameProperty_Version::AutoUpdate() {
    if (fOffer != core::UpdateOffer::Offered || !BtnAutoUpdate.Enabled()) {
        return;
    }
    // Once: a second click would only start a second updater, which ends at
    // once. The button comes back when the updater could not be started.
    BtnAutoUpdate.SetEnabled(false);
    ui::LaunchRequest request;
    request.Verb = BtnAutoUpdate.Shield() ? u"runas" : u"";
    request.File = ui::ExecutablePath();
    // The updater fetches and checks the signed file itself: nothing it
    // installs comes from its command line.
    request.Parameters = core::UpdaterParameters();
    if (!Launch(Handle(), request)) {
        BtnAutoUpdate.SetEnabled(true);
    }
}

void TFrameProperty_Version::Image1Click() { ui::OpenWithShell(Handle(), DownloadPageURL()); }

void TFrameProperty_Version::DrawBanner() {
    ui::DibSurface banner;
    // Without a surface the page still works; Image1 just gets no picture from here.
    if (!banner.Resize(kBannerWidth, kBannerHeight)) {
        return;
    }
    // A dusk gradient with the name and what a click does.
    for (int y = 0; y < kBannerHeight; ++y) {
        std::uint32_t* row = banner.TopRow() + y * banner.RowStep();
        for (int x = 0; x < kBannerWidth; ++x) {
            // t runs from 0 at the left edge to exactly 255 at the right, since x ends at 136 and
            // the divisor is 136. In the middle, x = 68 gives t = 127 and the colour (57, 65,
            // 104). The colour depends on x alone, so all rows are alike.
            const int t = x * 255 / (kBannerWidth - 1);
            const std::uint32_t r = 0x2A + (0x4A - 0x2A) * t / 255;
            const std::uint32_t g = 0x2E + (0x55 - 0x2E) * t / 255;
            const std::uint32_t b = 0x45 + (0x8C - 0x45) * t / 255;
            // Packs opaque ARGB; the shifts bind tighter than the ors, so no parentheses are
            // needed.
            row[x] = 0xFF000000 | r << 16 | g << 8 | b;
        }
    }
    HDC dc = banner.Dc();
    // The bitmap, these font heights and the text positions are in unscaled design pixels; only
    // the bounds that Layout gives Image1 follow the DPI.
    const ui::FontHandle name_font = ui::CreateResizedFont(ui::InheritedFont(Handle()), 17);
    const ui::FontHandle hint_font = ui::CreateResizedFont(ui::InheritedFont(Handle()), 11);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
    {
        // The blocks end each selection before the next begins, and both before the font handles
        // declared above are destroyed: GDI fonts must not be deleted while selected into a device
        // context.
        const ui::SelectedObject name(dc, name_font.Get());
        ::TextOutW(dc, 8, 3, L"Sombrix", 7);
    }
    {
        const ui::SelectedObject hint(dc, hint_font.Get());
        ::SetTextColor(dc, RGB(0xD8, 0xDE, 0xF0));
        // The length is passed explicitly, so the view needs no terminating null.
        const std::u16string_view hint_text = core::Text(core::TextId::VersionPageBannerHint);
        ::TextOutW(dc, 8, 24, reinterpret_cast<const wchar_t*>(hint_text.data()), static_cast<int>(hint_text.size()));
    }
    Image1.SetPicture(banner);
}

void TFrameProperty_Version::Layout(int width, int height) {
    GroupBox1.SetBounds(0, 0, width, height);
    // The design's places; the banner keeps to the top right corner and the
    // notes grow with the page.
    // Edges are scaled, not sizes: controls that meet in the design still
    // meet, without a pixel's overlap, at any DPI.
    const auto at = [&](ui::Window& control, int left, int top, int w, int h) {
        // For example, LLocalVersion ends at 64 + 19 = 83, where Label7 begins: both edges become
        // Scale(83), whatever the rounding.
        control.SetBounds(Scale(left), Scale(top), Scale(left + w) - Scale(left), Scale(top + h) - Scale(top));
    };
    at(LAppName, 16, 24, 210, 28);
    at(LLocalVersion, 30, 64, 80, kLabelHeight);
    at(LVersion, 112, 64, 110, kLabelHeight);
    at(Label7, 30, 83, 80, kLabelHeight);
    at(LNewVersion, 112, 83, 110, kLabelHeight);
    at(BtnCheckVersion, 16, 111, 120, 25);
    at(BtnAutoUpdate, 159, 111, 120, 25);
    at(CBAutoCheck, 16, 142, 140, kLabelHeight);
    at(CBElevation, 159, 142, 200, kLabelHeight);
    at(Label8, 16, 165, 116, kLabelHeight);
    const int notice_left = Scale(134);
    // The notice stretches to the right margin and shrinks to zero width on a narrow page instead
    // of going negative. Its bottom edge is Scale(184), the top of the notes.
    LUpdateNotice.SetBounds(notice_left, Scale(165), std::max(0, width - notice_left - Scale(11)),
                            Scale(165 + kLabelHeight) - Scale(165));
    // The margins are what the design leaves over: 379 - 233 - 137 = 9 right of the banner, 379 -
    // 11 - 357 = 11 right of the notes, and 336 - 184 - 141 = 11 below them.
    const int right_margin = Scale(kDesignWidth - 233 - kBannerWidth);
    Image1.SetBounds(width - right_margin - Scale(kBannerWidth), Scale(12), Scale(kBannerWidth), Scale(kBannerHeight));
    const int notes_margin = Scale(kDesignWidth - 11 - 357);
    const int notes_top = Scale(184);
    const int notes_bottom = Scale(kDesignHeight - 184 - 141);
    MemoReleaseNote.SetBounds(Scale(11), notes_top, std::max(0, width - Scale(11) - notes_margin),
                              std::max(0, height - notes_top - notes_bottom));
}

}  // namespace sombrix
