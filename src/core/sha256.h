#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace core {

using Sha256Digest = std::array<std::uint8_t, 32>;

// SHA-256 of a message fed in pieces of any size.
class Sha256 {
public:
    Sha256() { Reset(); }

    void Update(std::span<const std::uint8_t> data);
    // The digest of everything fed since the start; the hasher then starts
    // over for a new message.
    Sha256Digest Final();

private:
    void Reset();
    void Compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> fState{};
    std::array<std::uint8_t, 64> fBlock{};
    std::size_t fBlockLength = 0;      // bytes waiting in fBlock
    std::uint64_t fMessageLength = 0;  // bytes fed in all
};

// The digest as 64 lower-case hex digits.
std::u16string Sha256Hex(const Sha256Digest& digest);

// A digest as the version file gives it: exactly 64 hex digits, either case.
bool IsSha256Text(std::u16string_view text);

// Whether such a text names this digest; anything else (blanks, a prefix, a
// short text) never matches.
bool Sha256TextMatches(std::u16string_view expected_hex, const Sha256Digest& digest);

}  // namespace core
