#include "sombrix/update_keys.h"

// The build's keys as blank-separated base64 (cmake/UpdateKeys.cmake checked
// each one); empty for a build without a key.
#ifndef SOMBRIX_UPDATE_PUBLIC_KEYS
#error "SOMBRIX_UPDATE_PUBLIC_KEYS must be defined, empty for a build without a key"
#endif

namespace sombrix {

const std::vector<core::EcdsaP256PublicKey>& BuiltInUpdateKeys() {
    static const std::vector<core::EcdsaP256PublicKey> keys = core::PublicKeysFromText(SOMBRIX_UPDATE_PUBLIC_KEYS);
    return keys;
}

}  // namespace sombrix
