#include <windows.h>

#include "common/form_overlay.h"
#include "common/form_window_style.h"
#include "core/text.h"
#include "win32/application.h"
#include "win32/dll_directories.h"
#include "win32/user_language.h"
#include "winlister/form_main.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    ui::KeepDllsToSystemFolder();  // before anything loads a DLL
    // Before any window: every text is read from here on.
    core::SetLanguage(ui::LanguageOfUser());
    ui::Application app(u"WinLister");
    // Its first refresh runs before the dialog and the overlay exist, and
    // before it is shown itself: none of them is listed.
    winlister::TFormMain form;
    common::TFormWindowStyle style_dialog;
    common::TFormDusklet_1 overlay;
    form.SetStyleDialog(&style_dialog);
    form.SetOverlay(&overlay);
    form.Show();
    return app.Run();
}
