/*
 * Writes digests as hex text and compares such text with a digest by decoding it, so letter case
 * does not matter.
 */
#include "core/sha256_text.h"

#include <algorithm>
#include <tuple>

#include "core/hex_text.h"

namespace core {

std::u16string Sha256Hex(const Sha256Digest& digest) {
    constexpr std::u16string_view kDigits = u"0123456789abcdef";
    std::u16string text;
    text.reserve(digest.size() * 2);
    for (const std::uint8_t b : digest) {
        // The high nibble goes first: 0x3A becomes "3a".
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0x0F]);
    }
    return text;
}

bool IsSha256Text(std::u16string_view text) {
    return text.size() == 2 * std::tuple_size_v<Sha256Digest> &&
           std::all_of(text.begin(), text.end(), [](char16_t c) { return HexDigitValue(c) >= 0; });
}

bool Sha256TextMatches(std::u16string_view expected_hex, const Sha256Digest& digest) {
    // Guarantees two valid digits per digest byte, so the indexing below stays in range and
    // neither nibble is negative.
    if (!IsSha256Text(expected_hex)) {
        return false;
    }
    for (std::size_t i = 0; i < digest.size(); ++i) {
        const int high = HexDigitValue(expected_hex[2 * i]);
        const int low = HexDigitValue(expected_hex[2 * i + 1]);
        // For "3A" this is 3 << 4 | 10 = 58, the byte 0x3A.
        if ((high << 4 | low) != digest[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace core
