#pragma once
// WinLister's main window. Names kept from the program's design, and what they are:
//   TFormMain        this window and its window class.
//   ListView1        the list: one row per window, drawn from the model's VList.
//   Timer1           the refresh, once a second while WinLister is not the
//                    active program; Timer1Timer is one refresh.
//   PopupMenu1       the list's context menu; N...Click are its items.
//   ApplicationEvents1Activate, ApplicationEvents1Deactivate
//                    WinLister becomes, or stops being, the active program.
//   TFormDusklet_1   the red overlay over the window of the row under the
//                    mouse (common/form_overlay.h). Not Sombrix's strip of
//                    the same name, but it has the strips' window class,
//                    core::StripClassName, so that neither program lists it.
//   TWHItem          (core/wh_list.h) one window seen; WindowList holds every
//                    one since the start, VList the same items in the list's order.

#include <memory>

#include "core/window_list_model.h"
#include "win32/form.h"
#include "win32/popup_menu.h"
#include "win32/timer.h"
#include "win32/virtual_list_view.h"
#include "win32/system_window_reader.h"

namespace common {
class TFormWindowStyle;
// The red overlay (common/form_overlay.h).
class TFormDusklet_1;
}  // namespace common

namespace winlister {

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
    void SetOverlay(common::TFormDusklet_1* overlay) { fOverlay = overlay; }

    const core::TWindowListModel& Model() const { return *fModel; }

    // One refresh of the list (Timer1 runs it every second).
    void Timer1Timer();
    void NCopyClick();
    void NCopyAllClick();
    void NWindowStyleClick();
    void NWindowStyleExClick();

    // The list of windows.
    ui::VirtualListView ListView1;

private:
    void FormCreate();
    void ListView1HotRow(int row);
    void ListView1DblClick(POINT client);
    bool ListView1KeyDown(UINT key);
    void ShowStyleDialog(bool extended);
    void HideOverlay();
    // WinLister becomes the active program (WM_ACTIVATEAPP), or stops being it.
    void ApplicationEvents1Activate();
    void ApplicationEvents1Deactivate();
    std::vector<std::size_t> SelectedRows() const;
    void Layout(int width, int height) override;
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    ui::SystemWindowReader fSource;
    std::unique_ptr<core::TWindowListModel> fModel;
    // The refresh, stopped while WinLister is the active program.
    ui::Timer Timer1{1000};
    // The list's context menu.
    ui::PopupMenu PopupMenu1;
    common::TFormWindowStyle* fStyleDialog = nullptr;
    common::TFormDusklet_1* fOverlay = nullptr;
};

// The local date and time in the user's short date and time formats.
std::u16string LocalDateTimeText();

}  // namespace winlister
