#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/text.h"

namespace core {

// One row of the style bit editor: the bit it stands for, the platform
// constant's name and a description. Rows run from the most significant bit
// (row 0, bit 31) down to the least (row 31, bit 0). The names are the
// platform's and read the same in every language; the descriptions are texts.
struct StyleBitRow {
    int Bit;
    std::u16string_view Name;
    std::optional<TextId> DescriptionId;  // none for a bit without a constant

    // In the chosen language; empty for a bit without a constant.
    std::u16string_view Description() const { return DescriptionId ? Text(*DescriptionId) : std::u16string_view(); }
};

inline constexpr int kStyleRowCount = 32;
using StyleBitTable = std::array<StyleBitRow, kStyleRowCount>;

// The window style word. The low sixteen bits mean something different for
// every control class, so they share one description.
inline constexpr StyleBitTable kWindowStyleRows = {{
    {31, u"WS_POPUP", TextId::StyleBitWsPopup},
    {30, u"WS_CHILD", TextId::StyleBitWsChild},
    {29, u"WS_MINIMIZE", TextId::StyleBitWsMinimize},
    {28, u"WS_VISIBLE", TextId::StyleBitWsVisible},
    {27, u"WS_DISABLED", TextId::StyleBitWsDisabled},
    {26, u"WS_CLIPSIBLINGS", TextId::StyleBitWsClipSiblings},
    {25, u"WS_CLIPCHILDREN", TextId::StyleBitWsClipChildren},
    {24, u"WS_MAXIMIZE", TextId::StyleBitWsMaximize},
    {23, u"WS_BORDER", TextId::StyleBitWsBorder},
    {22, u"WS_DLGFRAME", TextId::StyleBitWsDlgFrame},
    {21, u"WS_VSCROLL", TextId::StyleBitWsVScroll},
    {20, u"WS_HSCROLL", TextId::StyleBitWsHScroll},
    {19, u"WS_SYSMENU", TextId::StyleBitWsSysMenu},
    {18, u"WS_THICKFRAME", TextId::StyleBitWsThickFrame},
    {17, u"WS_MINIMIZEBOX", TextId::StyleBitWsMinimizeBox},
    {16, u"WS_MAXIMIZEBOX", TextId::StyleBitWsMaximizeBox},
    {15, u"", TextId::StyleBitControlClass},
    {14, u"", TextId::StyleBitControlClass},
    {13, u"", TextId::StyleBitControlClass},
    {12, u"", TextId::StyleBitControlClass},
    {11, u"", TextId::StyleBitControlClass},
    {10, u"", TextId::StyleBitControlClass},
    {9, u"", TextId::StyleBitControlClass},
    {8, u"", TextId::StyleBitControlClass},
    {7, u"", TextId::StyleBitControlClass},
    {6, u"", TextId::StyleBitControlClass},
    {5, u"", TextId::StyleBitControlClass},
    {4, u"", TextId::StyleBitControlClass},
    {3, u"", TextId::StyleBitControlClass},
    {2, u"", TextId::StyleBitControlClass},
    {1, u"", TextId::StyleBitControlClass},
    {0, u"", TextId::StyleBitControlClass},
}};

// The extended window style word; bits without a constant of their own are
// blank rows. The names are indented by two spaces.
inline constexpr StyleBitTable kWindowStyleExRows = {{
    {31, u"", std::nullopt},
    {30, u"", std::nullopt},
    {29, u"", std::nullopt},
    {28, u"", std::nullopt},
    {27, u"  WS_EX_NOACTIVATE", TextId::StyleBitWsExNoActivate},
    {26, u"", std::nullopt},
    {25, u"  WS_EX_COMPOSITED", TextId::StyleBitWsExComposited},
    {24, u"", std::nullopt},
    {23, u"", std::nullopt},
    {22, u"  WS_EX_LAYOUTRTL", TextId::StyleBitWsExLayoutRtl},
    {21, u"", std::nullopt},
    {20, u"  WS_EX_NOINHERITLAYOUT", TextId::StyleBitWsExNoInheritLayout},
    {19, u"  WS_EX_LAYERED", TextId::StyleBitWsExLayered},
    {18, u"  WS_EX_APPWINDOW", TextId::StyleBitWsExAppWindow},
    {17, u"  WS_EX_STATICEDGE", TextId::StyleBitWsExStaticEdge},
    {16, u"  WS_EX_CONTROLPARENT", TextId::StyleBitWsExControlParent},
    {15, u"", std::nullopt},
    {14, u"  WS_EX_LEFTSCROLLBAR", TextId::StyleBitWsExLeftScrollBar},
    {13, u"  WS_EX_RTLREADING", TextId::StyleBitWsExRtlReading},
    {12, u"  WS_EX_RIGHT", TextId::StyleBitWsExRight},
    {11, u"", std::nullopt},
    {10, u"  WS_EX_CONTEXTHELP", TextId::StyleBitWsExContextHelp},
    {9, u"  WS_EX_CLIENTEDGE", TextId::StyleBitWsExClientEdge},
    {8, u"  WS_EX_WINDOWEDGE", TextId::StyleBitWsExWindowEdge},
    {7, u"  WS_EX_TOOLWINDOW", TextId::StyleBitWsExToolWindow},
    {6, u"  WS_EX_MDICHILD", TextId::StyleBitWsExMdiChild},
    {5, u"  WS_EX_TRANSPARENT", TextId::StyleBitWsExTransparent},
    {4, u"  WS_EX_ACCEPTFILES", TextId::StyleBitWsExAcceptFiles},
    {3, u"  WS_EX_TOPMOST", TextId::StyleBitWsExTopmost},
    {2, u"  WS_EX_NOPARENTNOTIFY", TextId::StyleBitWsExNoParentNotify},
    {1, u"", std::nullopt},
    {0, u"  WS_EX_DLGMODALFRAME", TextId::StyleBitWsExDlgModalFrame},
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
