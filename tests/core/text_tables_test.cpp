/*
 * Checks the Japanese and English text tables and the choice between them. One group walks every
 * TextId and compares the two tables entry by entry; another holds the Japanese table against a
 * fixed list of texts and against messages rebuilt through FormatPattern. The last tests cover the
 * current language, which Text and FormatText follow and TextIn ignores, and how a Windows
 * language identifier selects one. Helpers at the top extract placeholders and make failure
 * messages readable.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_format.h"
#include "tests/core/language_scope.h"

namespace core {
namespace {

// The cast relies on TextId values running from 0 to kTextCount - 1 without gaps, as do the loops
// below.
std::string Key(std::size_t index) {
    return std::string(TextKey(static_cast<TextId>(index)));
}

// The placeholders a text uses, "{0}" and so on, each once.
std::set<std::u16string> PlaceholdersOf(std::u16string_view text) {
    // A set forgets order and repetition, so "{1} / {0}" and "{0}: {1}" compare equal, as
    // translations may arrange their values differently.
    std::set<std::u16string> found;
    // The search goes on one character after the opening brace, not after the closing one. In
    // "{{0}}" the first brace leads to the content "{0", which is rejected, and the second still
    // finds "{0}".
    for (std::size_t open = text.find(u'{'); open != std::u16string_view::npos; open = text.find(u'{', open + 1)) {
        const std::size_t close = text.find(u'}', open);
        // Without the length check "{}" would count as a placeholder, since all_of is true for an
        // empty range.
        if (close != std::u16string_view::npos && close > open + 1 &&
            std::all_of(text.begin() + static_cast<std::ptrdiff_t>(open + 1),
                        text.begin() + static_cast<std::ptrdiff_t>(close),
                        [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
            found.emplace(text.substr(open, close - open + 1));
        }
    }
    return found;
}

// For failure messages: the text as it reads (the tables hold no lone surrogates).
std::string Utf8(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            // Joins a surrogate pair: 0xD835 0xDC00 gives 0x10000 + (0x35 << 10) + 0 = 0x1D400.
            // The increment inside the expression also consumes the second half, so the loop does
            // not write it again as a character of its own.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Shifts bind tighter than |, so the lead byte takes the top four bits and the next
            // two bytes six each: U+5024 becomes E5 80 A4.
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The ranges take in Japanese punctuation, both kana, the common ideographs and the half-width and
// full-width forms. A full-width colon or bracket left in an English text is therefore caught as
// well, not just letters.
bool IsJapaneseScript(char16_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

TEST(TextTables, EveryKeyHasATextInBothLanguagesWithTheSamePlaceholders) {
    std::set<std::string_view> keys;
    for (std::size_t i = 0; i < kTextCount; ++i) {
        const auto id = static_cast<TextId>(i);
        // insert reports false in second when the key is already in the set, so two ids that share
        // a key fail here.
        EXPECT_TRUE(keys.insert(TextKey(id)).second) << Key(i) << " repeats";
        EXPECT_FALSE(TextIn(Language::Japanese, id).empty()) << Key(i);
        EXPECT_FALSE(TextIn(Language::English, id).empty()) << Key(i);
        // Callers pass the same arguments whatever the language. A placeholder found in one table
        // only would drop a value in the other language or show up there as a bare "{1}".
        EXPECT_EQ(PlaceholdersOf(TextIn(Language::Japanese, id)), PlaceholdersOf(TextIn(Language::English, id)))
            << Key(i);
    }
    EXPECT_EQ(TextTable(Language::Japanese).size(), TextTable(Language::English).size());
}

// A text copied into en.txt and never translated would show Japanese to
// someone who may not have the fonts for it.
TEST(TextTables, EnglishTextsHoldNoJapaneseScript) {
    for (std::size_t i = 0; i < kTextCount; ++i) {
        const std::u16string_view text = TextIn(Language::English, static_cast<TextId>(i));
        EXPECT_TRUE(std::none_of(text.begin(), text.end(), IsJapaneseScript)) << Key(i) << ": " << Utf8(text);
    }
}

// Every Japanese text the programs showed before the texts moved into the
// tables, byte for byte. Nothing Japanese may be lost or changed on the way;
// the programs' own names, the font faces and the names other programs rely
// on were never texts and stay in the code.
constexpr std::u16string_view kJapaneseTextsShownBefore[] = {
    u"16進数値",
    u"値",
    u"説明",
    u"キャンセル",
    u"ポップアップ ウィンドウ",
    u"子ウィンドウ",
    u"初期状態で最小化されたウィンドウ",
    u"初期状態で表示されるウィンドウ",
    u"初期状態で無効になっているウィンドウ",
    u"関連する子ウィンドウをクリップ",
    u"親ウィンドウの内部で描画するときに、子ウィンドウが占める領域を除外",
    u"最大化されたウィンドウ",
    u"境界線を持つウィンドウ",
    u"二重の境界線を持ち、タイトルを持たないウィンドウ",
    u"垂直スクロール バーを持つウィンドウ",
    u"水平スクロール バーを持つウィンドウ",
    u"タイトル バーにコントロール メニュー ボックスを持つウィンドウ",
    u"サイズ変更境界を持つウィンドウ",
    u"最小化ボタンを持つウィンドウ",
    u"最大化ボタンを持つウィンドウ",
    u"コントロール用スタイル領域",
    u"ユーザーがクリックしてもフォアグラウンドウィンドウにならない",
    u"ダブルバッファリングウィンドウ",
    u"右から左のレイアウトを指定",
    u"右端が水平方向の原点となるウィンドウ",
    u"レイヤードウインドウ",
    u"最小化時、トップレベルウィンドウがタスクバー上に置かれる",
    u"ユーザー入力を受け付けない立体的に見える境界スタイルを持つウィンドウ",
    u"ユーザーが［Tab］キーを使って子ウィンドウ間を移動できる",
    u"垂直スクロールバーがクライアント領域の左側に置かれる",
    u"右から左への読み取り順序を持つプロパティを持ったウィンドウ",
    u"右揃えされたプロパティを持つウィンドウ",
    u"ダイアログボックスのタイトルバーに［?］ボタンを追加",
    u"縁が沈んで見える境界線を持つウィンドウ",
    u"ウィンドウが盛り上がった縁の境界線を持つ",
    u"ツールウィンドウ",
    u"MDI 子ウィンドウ",
    u"透過ウィンドウ",
    u"ファイルをドラッグ アンド ドロップできるウィンドウ",
    u"最前面ウィンドウ",
    u"親ウィンドウにメッセージを送らない",
    u"二重の境界線を持つウィンドウ",
    u"クラス名",
    u"テキスト",
    u"スタイル",
    u"EXスタイル",
    u"プロセス",
    u"zipファイルのダウンロードを開始します",
    u"zipファイルの展開中...",
    u"指定したページまたはファイルが見つかりませんでした．",
    u"アップデートに失敗しました。",
    u"プログラムのフォルダーに書き込めません。「管理者権限で実行する」にチェックを入れて、もう一度お試しください。",
    u"Kestrane 自動更新プログラム",
    u"適用",
    u"トレイに入れる",
    u"影",
    u"除外ウィンドウ",
    u"追加ウィンドウ",
    u"バージョン",
    u"スタートアップ",
    u"プロパティ",
    u"終了",
    u"サイズ",
    u"単色",
    u"線形",
    u"シグモイド",
    u"内側から描く",
    u"シグモイド係数",
    u"表示ディレイ(ms)",
    u"もやっと期間(ms)",
    u"アクティブ色",
    u"透明度：",
    u"非アクティブ色",
    u"サンプル",
    u"リセット",
    u"スタートアップに登録",
    u"スタートアップから削除",
    u"タスクバーに表示させないで起動",
    u"スタートアップに登録しました。",
    u"スタートアップから削除しました。",
    u"ファイルが存在しないか、削除できません。",
    u"バージョン情報の取得ができませんでした。",
    u"※署名を確認できないリリースです",
    u"※この版は自動更新に未対応です",
    u"バージョン：",
    u"最新版：",
    u"更新確認",
    u"自動更新チェック",
    u"自動更新",
    u"管理者権限で実行する",
    u"リリースノート：",
    u"ダウンロード",
    u"ウィンドウからクラス名を追加",
    u"ロック",
    u"拡張スタイル",
    u"終了します。",
    u"ウィンドウを探す",
    u"ドラッグしてウィンドウを選択",
    u"フィルター",
    u"クラス名のコピー",
    u"すべてコピー",
    u"スタイル詳細...",
    u"EXスタイル詳細...",
};

TEST(TextTables, JapaneseHoldsEveryTextShownBefore) {
    const auto table = TextTable(Language::Japanese);
    for (const std::u16string_view before : kJapaneseTextsShownBefore) {
        // The comparison is with whole entries, so a text that survives only as part of a longer
        // one counts as lost. Position does not matter, and the table may hold further texts.
        EXPECT_NE(std::find(table.begin(), table.end(), before), table.end()) << "lost or changed: " << Utf8(before);
    }
}

// The texts that were put together from pieces, as they read then with these values.
struct ComposedCase {
    const char* name;
    friend void PrintTo(const ComposedCase& c, std::ostream* os) { *os << c.name; }
    std::u16string before;
    std::vector<std::u16string_view> args;
};

class ComposedJapaneseText : public testing::TestWithParam<ComposedCase> {};

TEST_P(ComposedJapaneseText, ReadsAsBefore) {
    const auto table = TextTable(Language::Japanese);
    // The cases name no TextId, so any entry that produces the expected text will do. The lambda
    // needs no capture because GetParam is static.
    const bool found = std::any_of(table.begin(), table.end(), [](std::u16string_view text) {
        // Entries without a placeholder are passed over; otherwise a fixed text equal to the
        // finished message would satisfy the test without using the arguments. With "50", the
        // entry "ダウンロード中... {0}%" gives the percent case.
        return !PlaceholdersOf(text).empty() && FormatPattern(text, GetParam().args) == GetParam().before;
    });
    EXPECT_TRUE(found) << Utf8(GetParam().before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ComposedJapaneseText,
    testing::Values(ComposedCase{"DownloadKilobytes", std::u16string(u"ダウンロード中... ") + u"12" + u"KB", {u"12"}},
                    ComposedCase{"DownloadPercent", std::u16string(u"ダウンロード中... ") + u"50" + u"%", {u"50"}},
                    ComposedCase{
                        "ExtractingEntry", std::u16string(u"docs/readme.txt") + u" 展開中...", {u"docs/readme.txt"}},
                    ComposedCase{"SettingsNotWritten",
                                 std::u16string(u"ファイル \"") + u"C:\\Sombrix\\property.ini" +
                                     u"\" を作成できません。\r\n" + u"アクセスが拒否されました。",
                                 {u"C:\\Sombrix\\property.ini", u"アクセスが拒否されました。"}},
                    ComposedCase{"SystemErrorCode", std::u16string(u"エラー ") + u"5", {u"5"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Language, JapaneseUntilAnotherIsChosen) {
    // This holds only if nothing run earlier in the same program left another language set, which
    // is why tests switch through LanguageScope.
    EXPECT_EQ(CurrentLanguage(), Language::Japanese);
    EXPECT_EQ(Text(TextId::SettingsButtonApply), u"適用");
    {
        // The inner block ends the scope before the checks after it, which prove that the earlier
        // language returns. The same argument lands after the verb in English and before it in
        // Japanese, so the placeholder's place comes from the chosen table.
        const LanguageScope english(Language::English);
        EXPECT_EQ(Text(TextId::SettingsButtonApply), u"Apply");
        EXPECT_EQ(FormatText(TextId::UpdateExtractingEntry, u"Sombrix.exe"), u"Extracting Sombrix.exe...");
        EXPECT_EQ(TextIn(Language::Japanese, TextId::SettingsButtonApply), u"適用");
    }
    EXPECT_EQ(Text(TextId::SettingsButtonApply), u"適用");
    EXPECT_EQ(FormatText(TextId::UpdateExtractingEntry, u"Sombrix.exe"), u"Sombrix.exe 展開中...");
}

struct LangIdCase {
    const char* name;
    friend void PrintTo(const LangIdCase& c, std::ostream* os) { *os << c.name; }
    std::uint16_t lang_id;
    Language language;
};

class DisplayLanguage : public testing::TestWithParam<LangIdCase> {};

TEST_P(DisplayLanguage, JapaneseOnlyForAJapaneseDisplayLanguage) {
    // Only the low ten bits decide: 0x0411 and 0x0811 both leave 0x011 under the mask 0x3FF and
    // give Japanese, while 0x0412 leaves 0x012. Whatever is not Japanese gets English, including
    // the neutral identifier 0, so there is no failure result to handle.
    EXPECT_EQ(LanguageOfLangId(GetParam().lang_id), GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DisplayLanguage,
    testing::Values(LangIdCase{"JapaneseJapan", 0x0411, Language::Japanese},
                    LangIdCase{"JapaneseNeutral", 0x0011, Language::Japanese},
                    // Another sublanguage is still Japanese: only the low ten bits name the language.
                    LangIdCase{"JapaneseOtherSublanguage", 0x0811, Language::Japanese},
                    LangIdCase{"EnglishUnitedStates", 0x0409, Language::English},
                    LangIdCase{"EnglishUnitedKingdom", 0x0809, Language::English},
                    LangIdCase{"ChineseSimplified", 0x0804, Language::English},
                    LangIdCase{"Korean", 0x0412, Language::English},
                    // The primary language is ten bits: 0x111 is not 0x11, though its low byte is.
                    LangIdCase{"PrimaryLanguageIsTenBits", 0x0111, Language::English},
                    LangIdCase{"Neutral", 0x0000, Language::English}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace core
