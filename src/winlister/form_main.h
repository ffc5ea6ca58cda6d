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
//                    mouse, and under the finder's pointer (common/form_overlay.h).
//                    Not Sombrix's strip of the same name, but it has the
//                    strips' window class, core::StripClassName, so that
//                    neither program lists it.
//   Finder1          the crosshair that picks a window by pointing at it; its
//                    window's row is selected.
//   EFilter          the filter box: only rows whose class name, caption or
//                    program contain its text are shown.
//   TWHItem          (core/wh_list.h) one window seen; WindowList holds every
//                    one since the start, VList the same items in the list's order.

#include <memory>

#include "common/window_finder.h"
#include "core/window_list_filter.h"
#include "core/window_list_model.h"
#include "win32/edit.h"
#include "win32/form.h"
#include "win32/label.h"
#include "win32/popup_menu.h"
#include "win32/process_names.h"
#include "win32/system_window_reader.h"
#include "win32/timer.h"
#include "win32/virtual_list_view.h"

namespace common {
class TFormWindowStyle;
class TFormDusklet_1;
}  // namespace common

namespace winlister {

// WinLister's one window: every visible top-level window with its class
// name, caption, style words and program, and whether the system keeps it
// off the screen; windows that went away greyed at the bottom. It refreshes every second while another program is active.
// Above the list, the finder and the filter box.
class TFormMain : public ui::Form {
public:
    static constexpr wchar_t kClassName[] = L"TFormMain";

    TFormMain();
    ~TFormMain() override;

    // The program's style bit editor and overlay, created after this window.
    void SetStyleDialog(common::TFormWindowStyle* dialog) { fStyleDialog = dialog; }
    void SetOverlay(common::TFormDusklet_1* overlay);

    const core::TWindowListModel& Model() const { return *fModel; }
    // The rows shown, as the filter lets them through.
    const core::TWindowListFilter& Filter() const { return fFilter; }

    // One refresh of the list (Timer1 runs it every second).
    void Timer1Timer();
    void NCopyClick();
    void NCopyAllClick();
    void NWindowStyleClick();
    void NWindowStyleExClick();

    // Above the list: the finder with its label, the filter box with its.
    common::WindowFinder Finder1;
    ui::Label LFinder;
    ui::Label LFilter;
    ui::Edit EFilter;
    // The list of windows.
    ui::VirtualListView ListView1;

private:
    void FormCreate();
    // Row i of the list shows this item of the model's view list.
    const core::TWHItem* RowItem(int row) const;
    // The list shows the filter's rows again, after a refresh or a new filter text.
    void ShowRows();
    void EFilterChange();
    // The finder was let go over window: its row is selected and shown.
    void Finder1Found(HWND window);
    bool ShortcutKey(UINT key) override;
    void ListView1HotRow(int row);
    void ListView1DblClick(POINT client);
    bool ListView1KeyDown(UINT key);
    void ShowStyleDialog(bool extended);
    void HideOverlay();
    // WinLister becomes the active program (WM_ACTIVATEAPP), or stops being it.
    void ApplicationEvents1Activate();
    void ApplicationEvents1Deactivate();
    // The model's view-list indices of the selected rows.
    std::vector<std::size_t> SelectedRows() const;
    void Layout(int width, int height) override;
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    ui::SystemWindowReader fSource;
    ui::SystemProcessNames fProcessNames;
    std::unique_ptr<core::TWindowListModel> fModel;
    core::TWindowListFilter fFilter;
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
