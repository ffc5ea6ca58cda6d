// The settings window in this process: its pages come with the first show,
// filled from the settings without enabling "適用"; editing enables it and
// pressing it carries the pages into the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/form_window_style.h"
#include "control_test_form.h"
#include "core/settings_file.h"
#include "core/text.h"
#include "other_program.h"
#include "shadow_page_probe.h"
#include "sombrix/form_main.h"
#include "sombrix/frame_property_shadow.h"
#include "sombrix/frame_property_version.h"
#include "sombrix/frame_property_window.h"
#include "win32/application.h"
#include "win32/engine/form_dusklet.h"
#include "win32/thread.h"
#include "win32/wide.h"
#include "wine_test_support.h"

namespace {

using controltest::TypeText;

std::vector<HWND> VisibleStripsOfThisProcess() {
    std::vector<HWND> strips;
    for (HWND strip :
         testsupport::TopLevelWindowsOf(::GetCurrentProcessId(), ui::W(ui::TFormDusklet_1::kClassName.data()))) {
        if (::IsWindowVisible(strip)) {
            strips.push_back(strip);
        }
    }
    return strips;
}

bool PumpUntil(const std::function<bool()>& done) {
    return testsupport::WaitUntil(
        [&] {
            testsupport::PumpMessages(std::chrono::milliseconds(20));
            return done();
        },
        std::chrono::seconds(30));
}

class SettingsWindow : public testing::Test {
protected:
    void SetUp() override {
        ::GetCurrentDirectoryW(MAX_PATH, fOldDirectory);
        fDirectory = testsupport::MakeTempDirectory(L"settings-window");
        ASSERT_TRUE(::SetCurrentDirectoryW(fDirectory.c_str()));
        fForm = std::make_unique<sombrix::TFormMain_Sombrix>(std::span<const std::u16string>(), fStyleDialog);
    }
    void TearDown() override {
        // As the tray menu's "終了" does: the engine stops, then the window closes.
        if (fForm) {
            fForm->NCloseClick();
            fApp.Run();
            fForm.reset();
        }
        ::SetCurrentDirectoryW(fOldDirectory);
    }

    sombrix::TFormMain_Sombrix& Form() { return *fForm; }

    ui::Application fApp{u"Sombrix"};
    common::TFormWindowStyle fStyleDialog;
    std::unique_ptr<sombrix::TFormMain_Sombrix> fForm;
    std::wstring fDirectory;
    wchar_t fOldDirectory[MAX_PATH] = {};
};

TEST_F(SettingsWindow, PagesComeWithTheFirstShowFilledFromTheSettingsAndApplyStaysDisabled) {
    EXPECT_EQ(Form().FrameProperty_Shadow(), nullptr);
    Form().NPropertyClick();
    auto* shadow = Form().FrameProperty_Shadow();
    auto* include = Form().FrameProperty_WindowInclude();
    auto* exclude = Form().FrameProperty_WindowExclude();
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(include, nullptr);
    ASSERT_NE(exclude, nullptr);
    const sombrix::ShadowPageProbe shadow_controls(*shadow);
    EXPECT_EQ(shadow_controls.ESize().Text(), u"18");
    EXPECT_EQ(shadow_controls.CBShadowMode().ItemIndex(), 2);
    EXPECT_EQ(include->EWStyle.Text(), u"10400000");
    EXPECT_EQ(include->MemoClassName.Text(), u"DV2ControlHost\r\n");
    EXPECT_EQ(exclude->EWStyle.Text(), u"00000000");
    EXPECT_FALSE(Form().ApplyEnabled());
    // Each page sits on its own tab and fills it.
    EXPECT_EQ(::GetParent(shadow->Handle()), Form().Tabs().Page(0).Handle());
    EXPECT_EQ(::GetParent(exclude->Handle()), Form().Tabs().Page(1).Handle());
    EXPECT_EQ(::GetParent(include->Handle()), Form().Tabs().Page(2).Handle());
    RECT page{}, frame{};
    ::GetClientRect(Form().Tabs().Page(0).Handle(), &page);
    ::GetClientRect(shadow->Handle(), &frame);
    EXPECT_EQ(frame.right, page.right);
    EXPECT_EQ(frame.bottom, page.bottom);
}

TEST_F(SettingsWindow, EditsSurviveHidingAndApplyCarriesEveryPageIntoTheSettings) {
    Form().NPropertyClick();
    auto* shadow = Form().FrameProperty_Shadow();
    auto* exclude = Form().FrameProperty_WindowExclude();
    ui::Edit& size_edit = sombrix::ShadowPageProbe(*shadow).ESize();
    ::SendMessageW(size_edit.Handle(), EM_SETSEL, 0, -1);
    TypeText(size_edit.Handle(), u"25");
    EXPECT_TRUE(Form().ApplyEnabled());
    exclude->MemoClassName.SetText(u"Notepad\r\nProgman");
    exclude->SetWStyleEx(0x80);

    // Hidden and shown again: the same pages, with what was typed.
    Form().BtnTrayClick();
    Form().NPropertyClick();
    EXPECT_EQ(Form().FrameProperty_Shadow(), shadow);
    EXPECT_EQ(size_edit.Text(), u"25");
    EXPECT_EQ(Form().Settings().ShadowSize, 18);  // nothing applied yet

    ::SendMessageW(testsupport::FindDescendant(Form().Handle(), L"Button", L"適用"), BM_CLICK, 0, 0);
    EXPECT_FALSE(Form().ApplyEnabled());
    EXPECT_EQ(Form().Settings().ShadowSize, 25);
    EXPECT_EQ(Form().Settings().ExcludeClassNames.Text(), u"Notepad\r\nProgman\r\n");
    EXPECT_EQ(Form().Settings().ExcludeWStyleEx, 0x80u);
    EXPECT_EQ(Form().Settings().IncludeClassNames.Text(), u"DV2ControlHost\r\n");
    EXPECT_TRUE(Form().EngineRunning());
}

TEST_F(SettingsWindow, TheAutoCheckBoxChangesTheSettingAtOnceWithoutApply) {
    Form().NPropertyClick();
    auto* version = Form().FrameProperty_Version();
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->CBAutoCheck.Checked(), Form().Settings().AutoCheck);
    const bool before = Form().Settings().AutoCheck;
    ::SendMessageW(version->CBAutoCheck.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(Form().Settings().AutoCheck, !before);
    EXPECT_FALSE(Form().ApplyEnabled());
    ::SendMessageW(version->CBAutoCheck.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(Form().Settings().AutoCheck, before);
}

// The engine's end decides what follows: whichever request came last.
TEST_F(SettingsWindow, ACloseRequestDuringAnApplyRestartEndsTheProgram) {
    ASSERT_TRUE(Form().EngineRunning());
    const HWND window = Form().Handle();
    Form().RestartShadowManager();
    Form().NCloseClick();
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        testsupport::PumpMessages(std::chrono::milliseconds(20));
        return !::IsWindow(window);
    }));
    fForm.reset();
}

TEST_F(SettingsWindow, AnApplyDuringACloseRestartsTheEngineAndTheWindowStays) {
    OtherProgram other(L"/captioned");  // a window for the engine to shadow
    ASSERT_NE(other.Window(), nullptr);
    std::vector<HWND> first;
    ASSERT_TRUE(PumpUntil([&] {
        first = VisibleStripsOfThisProcess();
        return first.size() >= 4;
    }));
    const HWND window = Form().Handle();
    Form().NCloseClick();
    Form().RestartShadowManager();
    // The stopped engine took its strips with it, and a new one has run a
    // pass: the strips are all new ones.
    EXPECT_TRUE(PumpUntil([&] {
        const std::vector<HWND> now = VisibleStripsOfThisProcess();
        return now.size() >= 4 && std::none_of(now.begin(), now.end(), [&](HWND strip) {
                   return std::find(first.begin(), first.end(), strip) != first.end();
               });
    }));
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_TRUE(Form().EngineRunning());
}

// "影を一時停止" in the tray menu: every strip goes with the engine, Apply
// meanwhile starts none, and choosing it again brings the shadows back.
TEST_F(SettingsWindow, PausingFromTheTrayStopsTheEngineUntilItIsChosenAgainAndApplyKeepsThePause) {
    OtherProgram other(L"/captioned");
    ASSERT_NE(other.Window(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return VisibleStripsOfThisProcess().size() >= 4; }));
    EXPECT_EQ(Form().TrayTip(), core::Text(core::TextId::TrayTip));
    EXPECT_FALSE(Form().PauseChecked());

    Form().NPauseClick();
    EXPECT_TRUE(Form().PauseChecked());
    EXPECT_EQ(Form().TrayTip(), core::Text(core::TextId::TrayTipPaused));
    EXPECT_TRUE(PumpUntil([&] { return !Form().EngineRunning(); }));
    EXPECT_TRUE(
        testsupport::TopLevelWindowsOf(::GetCurrentProcessId(), ui::W(ui::TFormDusklet_1::kClassName.data())).empty())
        << "every strip closes with the engine";

    Form().RestartShadowManager();  // what "適用" does
    testsupport::PumpMessages(std::chrono::milliseconds(300));
    EXPECT_FALSE(Form().EngineRunning());
    EXPECT_TRUE(VisibleStripsOfThisProcess().empty());

    Form().NPauseClick();
    EXPECT_FALSE(Form().PauseChecked());
    EXPECT_EQ(Form().TrayTip(), core::Text(core::TextId::TrayTip));
    EXPECT_TRUE(Form().EngineRunning());
    EXPECT_TRUE(PumpUntil([&] { return VisibleStripsOfThisProcess().size() >= 4; }));
}

// A pause chosen while the engine stops for a close leaves the close as it was.
TEST_F(SettingsWindow, APauseWhileTheEngineStopsForACloseStillEndsTheProgram) {
    ASSERT_TRUE(Form().EngineRunning());
    const HWND window = Form().Handle();
    Form().NCloseClick();
    Form().NPauseClick();
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        testsupport::PumpMessages(std::chrono::milliseconds(20));
        return !::IsWindow(window);
    }));
    fForm.reset();
}

// No thread to be had for the engine: no shadows for now, but the program
// still closes, and "適用" starts an engine again.
TEST_F(SettingsWindow, AnEngineThatCannotStartLeavesTheProgramClosableAndApplyTriesAgain) {
    ui::Thread::FailNextStarts(1);
    Form().RestartShadowManager();  // the running engine stops; its successor cannot start
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        testsupport::PumpMessages(std::chrono::milliseconds(20));
        return !Form().EngineRunning();
    }));
    EXPECT_TRUE(::IsWindow(Form().Handle()));
    Form().RestartShadowManager();
    EXPECT_TRUE(Form().EngineRunning());
}

}  // namespace
