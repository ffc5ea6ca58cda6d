#include "core/version_number.h"

#include "core/number_text.h"

namespace core {

std::optional<FourPartVersion> ParseFourPartVersion(std::u16string_view text) noexcept {
    FourPartVersion version{};
    for (std::size_t part = 0; part < version.size(); ++part) {
        const std::size_t dot = text.find(u'.');
        const bool last = part + 1 == version.size();
        if (last != (dot == std::u16string_view::npos)) {
            return std::nullopt;  // too few parts, or too many
        }
        const auto value = ParseDigitsText(text.substr(0, dot));
        if (!value || *value > UINT32_MAX) {
            return std::nullopt;
        }
        version[part] = static_cast<std::uint32_t>(*value);
        text = last ? std::u16string_view() : text.substr(dot + 1);
    }
    return version;
}

bool IsVersionAbove(std::u16string_view offered, std::u16string_view own) noexcept {
    const auto a = ParseFourPartVersion(offered);
    const auto b = ParseFourPartVersion(own);
    return a && b && *a > *b;
}

}  // namespace core
