#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/sha256_text.h"
#include "win32/unique_handle.h"

namespace ui {

// SHA-256 of a message fed in pieces of any size, hashed by the system (CNG).
class Sha256 {
public:
    Sha256();

    void Update(std::span<const std::uint8_t> data);
    // The digest of everything fed since the start, or nothing when the
    // system could not hash it (a failed hash must never pass for a match);
    // the hasher then starts over for a new message.
    std::optional<core::Sha256Digest> Final();

private:
    CngHashHandle fHash;
    bool fFailed = false;
};

}  // namespace ui
