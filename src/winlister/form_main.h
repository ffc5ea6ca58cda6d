#pragma once

#include <memory>

#include "core/window_list_model.h"
#include "win32/form.h"
#include "win32/popup_menu.h"
#include "win32/timer.h"
#include "win32/virtual_list_view.h"
#include "win32/system_window_reader.h"

namespace common {
class TFormWindowStyle;
}

namespace winlister {

class TFormDusklet_1;

// WinLister's one window: every visible top-level window with its class
// name, caption and style words; windows that went away greyed at the
// bottom. It refreshes every second while another program is active.
class TFormMain : public ui::Form {
public:
    static constexpr wchar_t kClassName[] = L"TFormMain";

    TFormMain();
    ~TFormMain() override;

    // The program's style bit editor and overlay, created after this window.
    void SetStyleDialog(common::TFormWindowStyle* dialog) { fStyleDialog = dialog; }
    void SetOverlay(TFormDusklet_1* overlay) { fOverlay = overlay; }

    const core::TWindowListModel& Model() const { return *fModel; }

    void Timer1Timer();
    void NCopyClick();
    void NCopyAllClick();
    void NWindowStyleClick();
    void NWindowStyleExClick();

    ui::VirtualListView ListView1;

private:
    void FormCreate();
    void ListView1HotRow(int row);
    void ListView1DblClick(POINT client);
    bool ListView1KeyDown(UINT key);
    void ShowStyleDialog(bool extended);
    void HideOverlay();
    void ApplicationEvents1Activate();
    void ApplicationEvents1Deactivate();
    std::vector<std::size_t> SelectedRows() const;
    void Layout(int width, int height) override;
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    ui::SystemWindowReader fSource;
    std::unique_ptr<core::TWindowListModel> fModel;
    ui::Timer Timer1{1000};
    ui::PopupMenu PopupMenu1;
    common::TFormWindowStyle* fStyleDialog = nullptr;
    TFormDusklet_1* fOverlay = nullptr;
};

// The local date and time in the user's short date and time formats.
std::u16string LocalDateTimeText();

}  // namespace winlister
