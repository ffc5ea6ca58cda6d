#include "core/style_bits.h"

namespace core {

std::u16string StyleRowCaption(int row) {
    const int number = kStyleRowCount - row;
    std::u16string caption;
    if (number >= 10) {
        caption += static_cast<char16_t>(u'0' + number / 10);
    }
    caption += static_cast<char16_t>(u'0' + number % 10);
    return caption;
}

std::array<bool, kStyleRowCount> StyleRowChecks(std::uint32_t value) {
    std::array<bool, kStyleRowCount> checked{};
    for (int row = 0; row < kStyleRowCount; ++row) {
        checked[static_cast<std::size_t>(row)] = IsStyleRowChecked(value, row);
    }
    return checked;
}

std::uint32_t StyleValueFromRows(std::span<const bool, kStyleRowCount> checked) {
    // Row by row from the top, so the first row ends up as the highest bit.
    std::uint32_t value = 0;
    for (const bool on : checked) {
        value = value << 1 | (on ? 1u : 0u);
    }
    return value;
}

}  // namespace core
