#include "sombrix/frame_property_start.h"

#include "core/text.h"
#include "sombrix/settings_page_font.h"
#include "sombrix/startup_shortcut.h"
#include "win32/application.h"
#include "win32/version_info.h"

namespace sombrix {

namespace {
// The design at 96 DPI: a column of controls 240 wide with 3-pixel margins.
constexpr int kMargin = 3;
constexpr int kControlWidth = 240;
constexpr int kButtonHeight = 25;
constexpr int kCheckHeight = 17;
}  // namespace

TFrameProperty_Start::TFrameProperty_Start(HWND parent) {
    CreateFrame(parent, kSettingsPageFontFace, kSettingsPageFontHeight);
    BtnStartupAdd.Create(Handle(), core::Text(core::TextId::StartupPageAdd));
    BtnStartupAdd.OnClick = [this] { BtnStartupAddClick(); };
    BtnStartupDelete.Create(Handle(), core::Text(core::TextId::StartupPageRemove));
    BtnStartupDelete.OnClick = [this] { BtnStartupDeleteClick(); };
    CBStartupHidden.Create(Handle(), core::Text(core::TextId::StartupPageHidden));
    ApplyFont();
}

TFrameProperty_Start::~TFrameProperty_Start() { Destroy(); }

void TFrameProperty_Start::BtnStartupAddClick() {
    auto& app = ui::Application::Instance();
    // The check box is read only at this moment: its state becomes the shortcut's argument, so
    // toggling it later changes nothing until Add is clicked again.
    const std::u16string arguments = CBStartupHidden.Checked() ? u"/h" : u"";
    if (CreateStartupLink(ui::ExecutablePath(), app.Title(), arguments)) {
        app.ShowMessageBox(core::Text(core::TextId::StartupPageAdded), MB_OK | MB_ICONINFORMATION);
    }
}

void TFrameProperty_Start::BtnStartupDeleteClick() {
    auto& app = ui::Application::Instance();
    if (DeleteStartupLink(ui::ExecutablePath())) {
        app.ShowMessageBox(core::Text(core::TextId::StartupPageRemoved), MB_OK | MB_ICONINFORMATION);
    } else {
        app.ShowMessageBox(core::Text(core::TextId::StartupPageNotRemoved), MB_OK | MB_ICONERROR);
    }
}

void TFrameProperty_Start::Layout(int /*width*/, int /*height*/) {
    const int margin = Scale(kMargin);
    const int width = Scale(kControlWidth);
    int top = margin;
    for (auto [control, height] : {std::pair<ui::Window*, int>{&BtnStartupAdd, kButtonHeight},
                                   std::pair<ui::Window*, int>{&BtnStartupDelete, kButtonHeight},
                                   std::pair<ui::Window*, int>{&CBStartupHidden, kCheckHeight}}) {
        // Each height is scaled on its own, followed by a gap of two margins. At 96 DPI the tops
        // are 3, then 3 + 25 + 6 = 34, then 34 + 25 + 6 = 65.
        control->SetBounds(margin, top, width, Scale(height));
        top += Scale(height) + 2 * margin;
    }
}

}  // namespace sombrix
