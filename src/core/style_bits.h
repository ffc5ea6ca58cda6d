#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace core {

// One row of the style bit editor: the bit it stands for, the platform
// constant's name and a description. Rows run from the most significant bit
// (row 0, bit 31) down to the least (row 31, bit 0).
struct StyleBitRow {
    int Bit;
    std::u16string_view Name;
    std::u16string_view Description;
};

inline constexpr int kStyleRowCount = 32;
using StyleBitTable = std::array<StyleBitRow, kStyleRowCount>;

// The window style word. The low sixteen bits mean something different for
// every control class, so they share one description.
inline constexpr StyleBitTable kWindowStyleRows = {{
    {31, u"WS_POPUP", u"ポップアップ ウィンドウ"},
    {30, u"WS_CHILD", u"子ウィンドウ"},
    {29, u"WS_MINIMIZE", u"初期状態で最小化されたウィンドウ"},
    {28, u"WS_VISIBLE", u"初期状態で表示されるウィンドウ"},
    {27, u"WS_DISABLED", u"初期状態で無効になっているウィンドウ"},
    {26, u"WS_CLIPSIBLINGS", u"関連する子ウィンドウをクリップ"},
    {25, u"WS_CLIPCHILDREN", u"親ウィンドウの内部で描画するときに、子ウィンドウが占める領域を除外"},
    {24, u"WS_MAXIMIZE", u"最大化されたウィンドウ"},
    {23, u"WS_BORDER", u"境界線を持つウィンドウ"},
    {22, u"WS_DLGFRAME", u"二重の境界線を持ち、タイトルを持たないウィンドウ"},
    {21, u"WS_VSCROLL", u"垂直スクロール バーを持つウィンドウ"},
    {20, u"WS_HSCROLL", u"水平スクロール バーを持つウィンドウ"},
    {19, u"WS_SYSMENU", u"タイトル バーにコントロール メニュー ボックスを持つウィンドウ"},
    {18, u"WS_THICKFRAME", u"サイズ変更境界を持つウィンドウ"},
    {17, u"WS_MINIMIZEBOX", u"最小化ボタンを持つウィンドウ"},
    {16, u"WS_MAXIMIZEBOX", u"最大化ボタンを持つウィンドウ"},
    {15, u"", u"コントロール用スタイル領域"},
    {14, u"", u"コントロール用スタイル領域"},
    {13, u"", u"コントロール用スタイル領域"},
    {12, u"", u"コントロール用スタイル領域"},
    {11, u"", u"コントロール用スタイル領域"},
    {10, u"", u"コントロール用スタイル領域"},
    {9, u"", u"コントロール用スタイル領域"},
    {8, u"", u"コントロール用スタイル領域"},
    {7, u"", u"コントロール用スタイル領域"},
    {6, u"", u"コントロール用スタイル領域"},
    {5, u"", u"コントロール用スタイル領域"},
    {4, u"", u"コントロール用スタイル領域"},
    {3, u"", u"コントロール用スタイル領域"},
    {2, u"", u"コントロール用スタイル領域"},
    {1, u"", u"コントロール用スタイル領域"},
    {0, u"", u"コントロール用スタイル領域"},
}};

// The extended window style word; bits without a constant of their own are
// blank rows. The names are indented by two spaces.
inline constexpr StyleBitTable kWindowStyleExRows = {{
    {31, u"", u""},
    {30, u"", u""},
    {29, u"", u""},
    {28, u"", u""},
    {27, u"  WS_EX_NOACTIVATE", u"ユーザーがクリックしてもフォアグラウンドウィンドウにならない"},
    {26, u"", u""},
    {25, u"  WS_EX_COMPOSITED", u"ダブルバッファリングウィンドウ"},
    {24, u"", u""},
    {23, u"", u""},
    {22, u"  WS_EX_LAYOUTRTL", u"右から左のレイアウトを指定"},
    {21, u"", u""},
    {20, u"  WS_EX_NOINHERITLAYOUT", u"右端が水平方向の原点となるウィンドウ"},
    {19, u"  WS_EX_LAYERED", u"レイヤードウインドウ"},
    {18, u"  WS_EX_APPWINDOW", u"最小化時、トップレベルウィンドウがタスクバー上に置かれる"},
    {17, u"  WS_EX_STATICEDGE",
     u"ユーザー入力を受け付けない立体的に見える境界スタイルを持つウィンドウ"},
    {16, u"  WS_EX_CONTROLPARENT", u"ユーザーが［Tab］キーを使って子ウィンドウ間を移動できる"},
    {15, u"", u""},
    {14, u"  WS_EX_LEFTSCROLLBAR", u"垂直スクロールバーがクライアント領域の左側に置かれる"},
    {13, u"  WS_EX_RTLREADING", u"右から左への読み取り順序を持つプロパティを持ったウィンドウ"},
    {12, u"  WS_EX_RIGHT", u"右揃えされたプロパティを持つウィンドウ"},
    {11, u"", u""},
    {10, u"  WS_EX_CONTEXTHELP", u"ダイアログボックスのタイトルバーに［?］ボタンを追加"},
    {9, u"  WS_EX_CLIENTEDGE", u"縁が沈んで見える境界線を持つウィンドウ"},
    {8, u"  WS_EX_WINDOWEDGE", u"ウィンドウが盛り上がった縁の境界線を持つ"},
    {7, u"  WS_EX_TOOLWINDOW", u"ツールウィンドウ"},
    {6, u"  WS_EX_MDICHILD", u"MDI 子ウィンドウ"},
    {5, u"  WS_EX_TRANSPARENT", u"透過ウィンドウ"},
    {4, u"  WS_EX_ACCEPTFILES", u"ファイルをドラッグ アンド ドロップできるウィンドウ"},
    {3, u"  WS_EX_TOPMOST", u"最前面ウィンドウ"},
    {2, u"  WS_EX_NOPARENTNOTIFY", u"親ウィンドウにメッセージを送らない"},
    {1, u"", u""},
    {0, u"  WS_EX_DLGMODALFRAME", u"二重の境界線を持つウィンドウ"},
}};

enum class StyleWord { Style, ExStyle };

constexpr const StyleBitTable& StyleBitRows(StyleWord word) {
    return word == StyleWord::Style ? kWindowStyleRows : kWindowStyleExRows;
}

// The bit of a row, and its mask: row 0 is 0x80000000, row 31 is 1.
constexpr int StyleRowBit(int row) {
    return kStyleRowCount - 1 - row;
}
constexpr std::uint32_t StyleRowMask(int row) {
    return std::uint32_t{1} << StyleRowBit(row);
}

// The row's caption in the "bit" column: "32" for row 0 down to "1" for row 31.
std::u16string StyleRowCaption(int row);

// Whether the row's check box is checked for the value.
constexpr bool IsStyleRowChecked(std::uint32_t value, int row) {
    return (value & StyleRowMask(row)) != 0;
}

// The check boxes of all rows for the value.
std::array<bool, kStyleRowCount> StyleRowChecks(std::uint32_t value);

// The value the check boxes stand for: row 0 the top bit, row 31 the lowest.
std::uint32_t StyleValueFromRows(std::span<const bool, kStyleRowCount> checked);

// The value after one row's check box has been set or cleared.
constexpr std::uint32_t WithStyleRow(std::uint32_t value, int row, bool checked) {
    return checked ? value | StyleRowMask(row) : value & ~StyleRowMask(row);
}

}  // namespace core
