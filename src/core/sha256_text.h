#pragma once
// A SHA-256 digest and its text form, as the version file names an archive's.
// The hashing itself is the system's (win32/sha256.h).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

using Sha256Digest = std::array<std::uint8_t, 32>;

// The digest as 64 lower-case hex digits.
std::u16string Sha256Hex(const Sha256Digest& digest);

// A digest as the version file gives it: exactly 64 hex digits, either case.
bool IsSha256Text(std::u16string_view text);

// Whether such a text names this digest; anything else (blanks, a prefix, a
// short text) never matches.
bool Sha256TextMatches(std::u16string_view expected_hex, const Sha256Digest& digest);

}  // namespace core
