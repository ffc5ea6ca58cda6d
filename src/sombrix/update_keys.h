#pragma once

#include <vector>

#include "core/release_signature.h"

namespace sombrix {

// The maker's public keys this build was given when it was built (none: it
// shows releases but offers no update). Linked in as a piece of its own, so
// the tests can build the same program without a key.
const std::vector<core::EcdsaP256PublicKey>& BuiltInUpdateKeys();

}  // namespace sombrix
