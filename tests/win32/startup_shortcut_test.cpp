// The Startup folder registration with real shortcuts in Wine's Startup
// folder, and the page's buttons with their messages.
#include "sombrix/startup_shortcut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control_test_form.h"
#include "dialog_driver.h"
#include "sombrix/frame_property_start.h"
#include "win32/shell_link.h"
#include "win32/version_info.h"
#include "wine_test_support.h"

namespace {

// Both character types are 16 bits wide on Windows, so copying unit by unit keeps surrogate pairs
// intact.
std::wstring Wide(const std::u16string& text) { return {text.begin(), text.end()}; }

// Every shortcut this test leaves in the Startup folder is removed again, so
// that the next start of Wine does not start them.
class StartupShortcut : public testing::Test {
protected:
    // This deletes every .lnk file in the Startup folder, not just those the test made, so the
    // tests belong in a Wine prefix whose Startup folder holds nothing of value.
    void TearDown() override {
        for (const auto& name : Links()) {
            ::DeleteFileW((Wide(ui::StartupFolder()) + L"\\" + name).c_str());
        }
    }
    // The names are sorted because the file system promises no order, and the tests compare whole
    // lists. An empty folder gives an invalid handle and so an empty list.
    static std::vector<std::wstring> Links() {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW entry{};
        HANDLE listing = ::FindFirstFileW((Wide(ui::StartupFolder()) + L"\\*.lnk").c_str(), &entry);
        if (listing != INVALID_HANDLE_VALUE) {
            // FindFirstFileW has already filled entry with the first match, so the name is stored
            // before the next one is asked for.
            do {
                names.push_back(entry.cFileName);
            } while (::FindNextFileW(listing, &entry));
            ::FindClose(listing);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    static ui::TLinkFileInfo Read(const std::wstring& name) {
        ui::TLinkFileInfo info;
        ui::ReadLinkFile(ui::StartupFolder() + u"\\" + std::u16string(name.begin(), name.end()), info);
        return info;
    }

    controltest::Page page;
    // The test executable itself serves as the program to register, so the target is a file that
    // really exists.
    const std::u16string program = ui::ExecutablePath();
};

TEST_F(StartupShortcut, AddWritesOneShortcutNamedAfterTheTitleWithOrWithoutTheHideSwitch) {
    ASSERT_FALSE(ui::StartupFolder().empty());
    ASSERT_TRUE(sombrix::CreateStartupLink(program, u"Sombrix", u"/h"));
    // The same title gives the same file name, so the second call replaces the first shortcut, and
    // the empty arguments read below come from it.
    ASSERT_TRUE(sombrix::CreateStartupLink(program, u"Sombrix", u""));
    EXPECT_EQ(Links(), std::vector<std::wstring>{L"Sombrix.lnk"});
    const auto info = Read(L"Sombrix.lnk");
    // Paths are compared without regard to case, since the shell may return the target in other
    // letter case than it was given.
    EXPECT_EQ(CompareStringOrdinal(Wide(info.Filename).c_str(), -1, Wide(program).c_str(), -1, TRUE), CSTR_EQUAL);
    EXPECT_EQ(info.Arguments, u"");
    // The working folder keeps its final backslash: for C:\a\b.exe the expected text is C:\a\.
    EXPECT_EQ(info.WorkDir, program.substr(0, program.rfind(u'\\') + 1));

    ASSERT_TRUE(sombrix::CreateStartupLink(program, u"Sombrix", u"/h"));
    EXPECT_EQ(Read(L"Sombrix.lnk").Arguments, u"/h");
}

TEST_F(StartupShortcut, DeleteFindsShortcutsUnderAnyNameOneAtATime) {
    ASSERT_TRUE(sombrix::CreateStartupLink(program, u"Sombrix", u""));
    ASSERT_TRUE(sombrix::CreateStartupLink(program, u"別の名前", u"/h"));
    // A shortcut to another program stands by to show that deletion goes by target and leaves
    // strangers in place.
    ASSERT_TRUE(sombrix::CreateStartupLink(u"C:\\windows\\notepad.exe", u"Notepad", u""));
    // Each call removes one match, so the count falls from three to two to one, and the third call
    // finds nothing and returns false.
    EXPECT_TRUE(sombrix::DeleteStartupLink(program));
    EXPECT_EQ(Links().size(), 2u);
    EXPECT_TRUE(sombrix::DeleteStartupLink(program));
    EXPECT_EQ(Links(), std::vector<std::wstring>{L"Notepad.lnk"});
    EXPECT_FALSE(sombrix::DeleteStartupLink(program));
    EXPECT_EQ(sombrix::FindStartupLink(program), u"");
}

TEST_F(StartupShortcut, ATargetThatBeginsWithTheProgramPathInAnyLetterCaseMatches) {
    ASSERT_TRUE(sombrix::CreateStartupLink(program, u"Sombrix", u""));
    std::u16string upper = program;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; });
    EXPECT_NE(sombrix::FindStartupLink(upper), u"");
    // The target goes on past a shorter path ("ui_tests" of "ui_tests.exe").
    EXPECT_NE(sombrix::FindStartupLink(std::u16string_view(upper).substr(0, upper.size() - 4)), u"");
    // The match works in one direction only: the target may be longer than the path sought, but a
    // path longer than the target is not found.
    EXPECT_EQ(sombrix::FindStartupLink(program + u".bak"), u"");
}

TEST_F(StartupShortcut, AJapaneseTitleNamesTheShortcut) {
    ASSERT_TRUE(sombrix::CreateStartupLink(program, u"テスト", u"/h"));
    EXPECT_EQ(Links(), std::vector<std::wstring>{L"テスト.lnk"});
}

// The page's buttons with the boxes they show, read and closed as a user would.
std::vector<std::wstring> PressAndReadBox(ui::Button& button) {
    std::vector<std::wstring> texts;
    // The driver has to be in place before the click, because BM_CLICK does not return while the
    // modal box is open. The texts are read before OK is pressed, as the box and its controls
    // vanish with it.
    testsupport::DialogDriver driver(L"#32770", nullptr, [&](HWND box) {
        texts = testsupport::StaticTextsOf(box);
        ::SendMessageW(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    });
    ::SendMessageW(button.Handle(), BM_CLICK, 0, 0);
    // If no box appeared, texts is empty and the caller's Contains fails too; this line tells the
    // two causes apart.
    EXPECT_TRUE(driver.Found());
    return texts;
}

// A text must match in full; a box that merely contains the words does not count.
bool Contains(const std::vector<std::wstring>& texts, const wchar_t* text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(StartupShortcut, PageButtonsReportWhatTheyDid) {
    sombrix::TFrameProperty_Start frame(page.Parent());
    frame.FillParent();
    ::SendMessageW(frame.CBStartupHidden.Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(Contains(PressAndReadBox(frame.BtnStartupAdd), L"スタートアップに登録しました。"));
    EXPECT_EQ(Links(), std::vector<std::wstring>{L"テスト.lnk"});
    EXPECT_EQ(Read(L"テスト.lnk").Arguments, u"/h");
    EXPECT_TRUE(Contains(PressAndReadBox(frame.BtnStartupDelete), L"スタートアップから削除しました。"));
    EXPECT_TRUE(Links().empty());
    // The first press removed the only shortcut, so the second one must report failure.
    EXPECT_TRUE(Contains(PressAndReadBox(frame.BtnStartupDelete), L"ファイルが存在しないか、削除できません。"));
}

}  // namespace
