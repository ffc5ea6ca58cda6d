// Every text the windows show fits its control, in both languages: labels,
// buttons, check boxes, group box captions, combo box items, tab captions and
// list column captions, measured in the control's own font; no two controls
// overlap and each lies within its parent. The same tests run again in a
// child process started at 144 DPI.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/form_window_style.h"
#include "core/text.h"
#include "core/window_list_view.h"
#include "fresh_start.h"
#include "sombrix/form_main.h"
#include "sombrix/frame_property_version.h"
#include "undo_journal.h"
#include "win32/application.h"
#include "win32/dpi.h"
#include "win32/font.h"
#include "win32/tab_control.h"
#include "win32/unique_handle.h"
#include "wine_test_support.h"
#include "winlister/form_main.h"

namespace {

// Set in the child process of TextFitAt144Dpi: the DPI the child must run at.
constexpr wchar_t kDpiMarker[] = L"SOMBRIX_TEXT_FIT_DPI";

std::optional<UINT> DpiOfMarker() {
    wchar_t value[16] = {};
    const DWORD length = ::GetEnvironmentVariableW(kDpiMarker, value, 16);
    if (length == 0 || length >= 16) {
        return std::nullopt;
    }
    return static_cast<UINT>(std::wcstoul(value, nullptr, 10));
}

std::string Narrow(const std::wstring& text) {
    std::string out;
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    out.resize(static_cast<size_t>(size));
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

LONG_PTR StyleOf(HWND window) {
    return ::GetWindowLongPtrW(window, GWL_STYLE);
}

RECT ClientRectOf(HWND window) {
    RECT r{};
    ::GetClientRect(window, &r);
    return r;
}

// A window's place in its parent's client area.
RECT RectInParent(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::vector<HWND> ChildrenOf(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

// How much room a text takes in a font, as DrawText lays it out; with a
// width, the text wraps at word breaks within it.
SIZE MeasureText(HFONT font, const std::wstring& text, UINT flags, int wrap_width = 0) {
    const ui::WindowDc screen(nullptr);
    const ui::SelectedObject selected(screen.Get(), font ? font : ::GetStockObject(SYSTEM_FONT));
    RECT r{0, 0, wrap_width, 0};
    ::DrawTextW(screen.Get(), text.c_str(), static_cast<int>(text.size()), &r, flags | DT_CALCRECT);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

HFONT FontOf(HWND control) {
    return reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
}

// The pages' Japanese texts are laid out for メイリオ; where it is not
// installed (Wine) they are shown, and measured here, in a wider substitute
// font, and this one then needs a few pixels more than it has. The Japanese
// layout stays as designed.
bool KnownJapaneseMisfit(const std::wstring& text) {
    return core::CurrentLanguage() == core::Language::Japanese && !ui::FontFaceInstalled(u"メイリオ") &&
           text == L"バージョン：";
}

// Walks a window's descendants and notes every text that does not fit and
// every control out of place.
class FitCheck {
public:
    void Check(HWND root) {
        for (HWND child : ChildrenOf(root)) {
            CheckControl(child);
            // A hidden control's place does not matter (the tabs' scroll arrows wait off to the left).
            if (StyleOf(child) & WS_VISIBLE) {
                CheckPlace(child);
            }
            Check(child);
        }
        CheckOverlaps(root);
    }
    const std::vector<std::string>& Problems() const { return fProblems; }

private:
    // Pixels of the design at 96 DPI on the control's monitor.
    static int Scaled(HWND control, int pixels_at_96) { return ui::ScaleForDpi(pixels_at_96, ui::DpiOf(control)); }

    void Note(HWND control, const std::wstring& text, const char* what, int room, int needed) {
        std::ostringstream out;
        out << Narrow(testsupport::ClassOf(::GetParent(control))) << " > " << Narrow(testsupport::ClassOf(control))
            << " \"" << Narrow(text) << "\": " << what << ' ' << room << " px, the text needs " << needed << " px";
        fProblems.push_back(out.str());
    }
    void Fits(HWND control, const std::wstring& text, const char* what, int room, int needed) {
        if (needed > room && !KnownJapaneseMisfit(text)) {
            Note(control, text, what, room, needed);
        }
    }

    void CheckControl(HWND control) {
        const std::wstring cls = testsupport::ClassOf(control);
        if (cls == WC_STATICW) {
            CheckStatic(control);
        } else if (cls == WC_BUTTONW) {
            CheckButton(control);
        } else if (cls == WC_COMBOBOXW) {
            CheckComboItems(control);
        } else if (cls == WC_TABCONTROLW) {
            CheckTabs(control);
        } else if (cls == WC_LISTVIEWW) {
            CheckColumns(control);
        }
    }

    void CheckStatic(HWND control) {
        const std::wstring text = testsupport::WindowText(control);
        const LONG_PTR style = StyleOf(control);
        const LONG_PTR kind = style & SS_TYPEMASK;
        if (text.empty() || (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT && kind != SS_LEFTNOWORDWRAP)) {
            return;
        }
        const RECT client = ClientRectOf(control);
        const UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
        // A vertically centred or no-wrap static shows one line; the others wrap.
        if ((style & SS_CENTERIMAGE) || kind == SS_LEFTNOWORDWRAP) {
            const SIZE size = MeasureText(FontOf(control), text, DT_SINGLELINE | prefix);
            Fits(control, text, "width", client.right, size.cx);
            Fits(control, text, "height", client.bottom, size.cy);
        } else {
            const SIZE size = MeasureText(FontOf(control), text, DT_WORDBREAK | prefix, client.right);
            Fits(control, text, "width", client.right, size.cx);
            Fits(control, text, "height (wrapped)", client.bottom, size.cy);
        }
    }

    void CheckButton(HWND control) {
        const std::wstring text = testsupport::WindowText(control);
        if (text.empty()) {
            return;
        }
        const RECT client = ClientRectOf(control);
        const SIZE size = MeasureText(FontOf(control), text, DT_SINGLELINE);
        switch (StyleOf(control) & BS_TYPEMASK) {
            case BS_PUSHBUTTON:
            case BS_DEFPUSHBUTTON:
                // The raised edge and the focus rectangle take three pixels each side.
                Fits(control, text, "width", client.right, size.cx + Scaled(control, 6));
                Fits(control, text, "height", client.bottom, size.cy + Scaled(control, 4));
                break;
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
            case BS_3STATE:
            case BS_AUTO3STATE:
                Fits(control, text, "width", client.right,
                     size.cx + ::GetSystemMetrics(SM_CXMENUCHECK) + Scaled(control, 4));
                Fits(control, text, "height", client.bottom, size.cy);
                break;
            case BS_GROUPBOX:
                // The caption stands in the frame line, indented from both corners.
                Fits(control, text, "width", client.right, size.cx + Scaled(control, 16));
                break;
            default:
                break;
        }
    }

    void CheckComboItems(HWND combo) {
        const int room =
            ClientRectOf(combo).right - ::GetSystemMetrics(SM_CXVSCROLL) - Scaled(combo, 4);  // the drop button
        const auto count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            std::wstring item(static_cast<size_t>(::SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)), L'\0');
            std::vector<wchar_t> buffer(item.size() + 1);
            ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buffer.data()));
            item.assign(buffer.data());
            Fits(combo, item, "item width", room, MeasureText(FontOf(combo), item, DT_SINGLELINE | DT_NOPREFIX).cx);
        }
    }

    void CheckTabs(HWND tabs) {
        const RECT client = ClientRectOf(tabs);
        const auto count = static_cast<int>(::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t buffer[128] = {};
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = buffer;
            item.cchTextMax = 128;
            ::SendMessageW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
            RECT r{};
            ::SendMessageW(tabs, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
            const SIZE size = MeasureText(FontOf(tabs), buffer, DT_SINGLELINE);
            Fits(tabs, buffer, "tab width", r.right - r.left, size.cx + Scaled(tabs, 6));
            // A tab past the right edge is reached only with the scroll arrows.
            Fits(tabs, buffer, "tab row width", client.right, r.right);
        }
    }

    void CheckColumns(HWND list) {
        const auto header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
        const auto count = static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t buffer[128] = {};
            HDITEMW item{};
            item.mask = HDI_TEXT | HDI_WIDTH;
            item.pszText = buffer;
            item.cchTextMax = 128;
            ::SendMessageW(header, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
            // The header keeps a margin of three edges on both sides of a caption.
            const int margins = 6 * ::GetSystemMetrics(SM_CXEDGE);
            Fits(list, buffer, "column width", item.cxy,
                 MeasureText(FontOf(header), buffer, DT_SINGLELINE).cx + margins);
        }
    }

    void CheckPlace(HWND control) {
        const RECT parent = ClientRectOf(::GetParent(control));
        const RECT r = RectInParent(control);
        if (r.left < 0 || r.top < 0 || r.right > parent.right || r.bottom > parent.bottom) {
            std::ostringstream out;
            out << Narrow(testsupport::ClassOf(control)) << " \"" << Narrow(testsupport::WindowText(control))
                << "\" at (" << r.left << ',' << r.top << ")-(" << r.right << ',' << r.bottom << ") is outside its "
                << Narrow(testsupport::ClassOf(::GetParent(control))) << "'s client area " << parent.right << 'x'
                << parent.bottom;
            fProblems.push_back(out.str());
        }
    }

    // Only shown controls: the pages of the unselected tabs stand hidden in
    // the same place as the selected one.
    void CheckOverlaps(HWND parent) {
        std::vector<HWND> shown;
        for (HWND child : ChildrenOf(parent)) {
            if (StyleOf(child) & WS_VISIBLE) {
                shown.push_back(child);
            }
        }
        for (size_t i = 0; i < shown.size(); ++i) {
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const RECT a = RectInParent(shown[i]);
                const RECT b = RectInParent(shown[j]);
                RECT both{};
                if (::IntersectRect(&both, &a, &b)) {
                    std::ostringstream out;
                    out << Narrow(testsupport::ClassOf(shown[i])) << " \"" << Narrow(testsupport::WindowText(shown[i]))
                        << "\" overlaps " << Narrow(testsupport::ClassOf(shown[j])) << " \""
                        << Narrow(testsupport::WindowText(shown[j])) << "\" by " << both.right - both.left << 'x'
                        << both.bottom - both.top << " px in " << Narrow(testsupport::ClassOf(parent));
                    fProblems.push_back(out.str());
                }
            }
        }
    }

    std::vector<std::string> fProblems;
};

// The windows to look at, each built as the program builds it.
enum class Subject { SettingsWindow, WinLister, StyleEditor };

// Chooses a language for one test and puts the one before back: the other
// tests in this process read the Japanese texts.
class LanguageScope {
public:
    explicit LanguageScope(core::Language language) : fBefore(core::CurrentLanguage()) { core::SetLanguage(language); }
    ~LanguageScope() { core::SetLanguage(fBefore); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    core::Language fBefore;
};

// The settings window with every page made, in a folder of its own for the
// settings file; closed as the tray menu's "終了" closes it.
class SettingsWindow {
public:
    SettingsWindow() {
        ::GetCurrentDirectoryW(MAX_PATH, fOldDirectory);
        const std::wstring directory = testsupport::MakeTempDirectory(L"text-fit");
        ::SetCurrentDirectoryW(directory.c_str());
        fForm = std::make_unique<sombrix::TFormMain_Sombrix>(std::span<const std::u16string>(), fStyleDialog);
        fForm->NPropertyClick();
    }
    ~SettingsWindow() {
        fForm->NCloseClick();
        fApp.Run();
        fForm.reset();
        ::SetCurrentDirectoryW(fOldDirectory);
    }
    HWND Handle() const { return fForm->Handle(); }
    ui::TabControl& Tabs() { return fForm->Tabs(); }
    sombrix::TFrameProperty_Version& VersionPage() { return *fForm->FrameProperty_Version(); }

private:
    ui::Application fApp{u"Sombrix"};
    common::TFormWindowStyle fStyleDialog;
    std::unique_ptr<sombrix::TFormMain_Sombrix> fForm;
    wchar_t fOldDirectory[MAX_PATH] = {};
};

void ExpectFits(HWND window, const char* when) {
    FitCheck check;
    check.Check(window);
    std::ostringstream all;
    for (const std::string& problem : check.Problems()) {
        all << "\n  " << problem;
    }
    EXPECT_TRUE(check.Problems().empty()) << when << " at " << ui::DpiOf(window) << " DPI:" << all.str();
}

// A text the list shows in a cell of column (the column's caption is the
// header's, checked with the other controls): measured in the list's font,
// with the same margins as a caption.
void ExpectCellFits(HWND list, int column, std::u16string_view text) {
    const std::wstring wide(text.begin(), text.end());
    const auto width = static_cast<int>(::SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
    const int needed = MeasureText(FontOf(list), wide, DT_SINGLELINE).cx + 6 * ::GetSystemMetrics(SM_CXEDGE);
    EXPECT_LE(needed, width) << "\"" << Narrow(wide) << "\" in column " << column << " at " << ui::DpiOf(list)
                             << " DPI";
}

void ExpectRunsAtTheMarkersDpi(HWND window) {
    if (const auto dpi = DpiOfMarker()) {
        EXPECT_EQ(ui::DpiOf(window), *dpi) << "the child process does not run at the DPI it was started for";
    }
}

class TextFit : public testing::TestWithParam<std::tuple<Subject, core::Language>> {
protected:
    void SetUp() override {
        // The child takes the system's DPI, as the programs do with their manifest.
        if (DpiOfMarker()) {
            ::SetProcessDPIAware();
        }
    }
};

TEST_P(TextFit, EveryTextFitsItsControlAndNoControlOverlapsAnother) {
    const auto [subject, language] = GetParam();
    const LanguageScope language_scope(language);
    switch (subject) {
        case Subject::SettingsWindow: {
            SettingsWindow settings;
            ExpectRunsAtTheMarkersDpi(settings.Handle());
            // Each tab in turn: only the selected tab's page is shown.
            for (int tab = 0; tab < settings.Tabs().PageCount(); ++tab) {
                settings.Tabs().SetTabIndex(tab);
                ExpectFits(settings.Handle(), ("the settings window on tab " + std::to_string(tab)).c_str());
            }
            // The notices a version file can bring up beside "release notes".
            auto& version = settings.VersionPage();
            const auto file = [](std::u16string_view version_text, std::u16string_view facts) {
                return u"$version=" + std::u16string(version_text) + u"\r\n$url=http://h/Sombrix.zip\r\n$sha256=" +
                       std::u16string(64, u'0') + u"\r\n" + std::u16string(facts);
            };
            const std::u16string channel = sizeof(void*) == 8 ? u"64bit" : u"32bit";
            const std::u16string other = sizeof(void*) == 8 ? u"32bit" : u"64bit";
            const std::u16string facts = u'\0' + (u"$channel=" + channel) + u"\r\n$size=10\r\n";
            const std::pair<std::u16string, core::ReleaseTrust> notices[] = {
                {file(u"99.0.0.0", u""), core::ReleaseTrust::Unverified},
                {file(u"99.0.0.0", u""), core::ReleaseTrust::NoKey},
                {file(u"0.0.0.1", facts), core::ReleaseTrust::Verified},     // not newer
                {file(u"99.0.0.0", u""), core::ReleaseTrust::Verified},      // no facts
                {file(u"99.0.0.0", u'\0' + (u"$channel=" + other) + u"\r\n$size=10\r\n"),
                 core::ReleaseTrust::Verified},                               // the other channel
                {file(u"99.0.0.0", facts + u"$expires=2001-01-01T00:00:00Z\r\n"), core::ReleaseTrust::Verified}};
            for (const auto& [source, trust] : notices) {
                version.VersionCheck(source, trust);
                ASSERT_FALSE(version.LUpdateNotice.Text().empty());
                ExpectFits(version.Handle(), "the version page with a notice");
            }
            break;
        }
        case Subject::WinLister: {
            ui::Application app{u"WinLister"};
            common::TFormWindowStyle style_dialog;
            winlister::TFormMain form;
            form.SetStyleDialog(&style_dialog);
            form.Show();
            ExpectRunsAtTheMarkersDpi(form.Handle());
            ExpectFits(form.Handle(), "WinLister");
            // No window is cloaked under Wine: the state is checked where a cloaked one shows it.
            ExpectCellFits(form.ListView1.Handle(), static_cast<int>(core::ColumnState),
                           core::Text(core::TextId::WinListerStateCloaked));
            break;
        }
        case Subject::StyleEditor: {
            ui::Application app{u"WinLister"};
            common::TFormWindowStyle editor;
            ExpectRunsAtTheMarkersDpi(editor.Handle());
            ExpectFits(editor.Handle(), "the style bit editor");
            break;
        }
    }
}

std::string CaseName(const testing::TestParamInfo<TextFit::ParamType>& info) {
    static constexpr const char* kSubjects[] = {"SettingsWindow", "WinLister", "StyleEditor"};
    return std::string(kSubjects[static_cast<int>(std::get<0>(info.param))]) +
           (std::get<1>(info.param) == core::Language::English ? "English" : "Japanese");
}

INSTANTIATE_TEST_SUITE_P(Windows, TextFit,
                         testing::Combine(testing::Values(Subject::SettingsWindow, Subject::WinLister,
                                                          Subject::StyleEditor),
                                          testing::Values(core::Language::English, core::Language::Japanese)),
                         CaseName);

// The same tests in a copy of this program started at 144 DPI; its failures
// show in this test's output.
TEST(TextFitAt144Dpi, EveryTextFitsInAChildProcessStartedAt144Dpi) {
    if (DpiOfMarker()) {
        GTEST_SKIP() << "this is the child process";
    }
    const testsupport::ScopedSystemDpi dpi(144);
    ASSERT_TRUE(::SetEnvironmentVariableW(kDpiMarker, L"144"));
    // The child must leave this process's change of the DPI alone.
    ASSERT_TRUE(::SetEnvironmentVariableW(testsupport::kNestedTestRun, L"1"));
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=Windows/TextFit.*";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started =
        ::CreateProcessW(self, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    ::SetEnvironmentVariableW(kDpiMarker, nullptr);
    ::SetEnvironmentVariableW(testsupport::kNestedTestRun, nullptr);
    ASSERT_TRUE(started) << ::GetLastError();
    const ui::KernelHandle child(process.hProcess);
    const ui::KernelHandle child_thread(process.hThread);
    const DWORD waited = ::WaitForSingleObject(child.Get(), 150000);
    DWORD exit_code = 0;
    ::GetExitCodeProcess(child.Get(), &exit_code);
    if (waited != WAIT_OBJECT_0) {
        ::TerminateProcess(child.Get(), 1);
    }
    ASSERT_EQ(waited, WAIT_OBJECT_0) << "the child did not end in time";
    EXPECT_EQ(exit_code, 0u) << "a text does not fit at 144 DPI (the child's output above says which)";
}

}  // namespace
