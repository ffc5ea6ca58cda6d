#pragma once

#include <cstdint>
#include <span>

#include "core/release_signature.h"

namespace ui {

// Whether signature is an ECDSA P-256 signature of the SHA-256 of message
// under key, checked by the system (CNG). False whenever the system cannot
// tell: only a signature the system accepted counts.
bool VerifyEcdsaP256(const core::EcdsaP256PublicKey& key, std::span<const std::uint8_t> message,
                     const core::EcdsaP256Signature& signature);

}  // namespace ui
