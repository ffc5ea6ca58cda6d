#pragma once
// Whether a version file comes from the maker: a detached ECDSA P-256
// signature over its exact bytes, checked against the public keys built into
// the program. The web server never holds the private key, so a server that
// is not the maker's can show a version but never offer an update.
//
// Only the forms are read here (base64, the key's and the signature's DER);
// the cryptography is the system's (win32/ecdsa_verify.h), handed in.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace core {

// The point of a P-256 public key: X then Y, 32 big-endian bytes each.
using EcdsaP256PublicKey = std::array<std::uint8_t, 64>;
// A P-256 signature: r then s, 32 big-endian bytes each.
using EcdsaP256Signature = std::array<std::uint8_t, 64>;

// Strict base64 (RFC 4648, with padding, no blanks); nothing for anything else.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

// A P-256 public key in the form of a PEM's body: the SubjectPublicKeyInfo in
// base64. Nothing for another curve, a compressed point or any other form.
std::optional<EcdsaP256PublicKey> PublicKeyFromBase64(std::string_view text);

// The keys a build was given, as blank-separated base64 texts; a text that is
// no P-256 key is left out.
std::vector<EcdsaP256PublicKey> PublicKeysFromText(std::string_view text);

// The signature as openssl writes it (DER: SEQUENCE of the INTEGERs r and s),
// read strictly: definite short lengths, minimal integers, no trailing bytes.
std::optional<EcdsaP256Signature> SignatureFromDer(std::span<const std::uint8_t> der);

// Whether signature signs the SHA-256 of message under key (the system's check).
using SignatureVerifier = std::function<bool(const EcdsaP256PublicKey& key, std::span<const std::uint8_t> message,
                                             const EcdsaP256Signature& signature)>;

enum class ReleaseTrust {
    NoKey,       // this build was given no key: it offers no update at all
    Verified,    // signed by one of the build's keys
    Unverified,  // no signature, an unreadable one, or one that no key accepts
};

// The verdict on a fetched version file; signature is nothing when it could
// not be fetched.
ReleaseTrust CheckReleaseSignature(std::span<const EcdsaP256PublicKey> keys, std::span<const std::uint8_t> file,
                                   const std::optional<std::vector<std::uint8_t>>& signature,
                                   const SignatureVerifier& verify);

}  // namespace core
