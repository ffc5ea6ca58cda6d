#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace core {

// UTF-8 bytes as UTF-16 text; every broken or overlong sequence, surrogate
// or code point past U+10FFFF becomes one U+FFFD.
std::u16string DecodeUtf8(std::span<const std::uint8_t> bytes);

}  // namespace core
