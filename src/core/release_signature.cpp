/*
 * Turns base64 and DER input into fixed 64-byte keys and signatures, then asks the supplied
 * verifier whether one of the keys accepts the file. Key text passes from PublicKeysFromText
 * through PublicKeyFromBase64 to DecodeBase64, while a signature passes through SignatureFromDer,
 * which calls ReadScalar for r and then for s. The parsers return nothing for input that departs
 * from the exact form, and CheckReleaseSignature reports such a signature as Unverified.
 */
#include "core/release_signature.h"

#include <algorithm>

namespace core {

namespace {
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    // The '=' sign ends up here too, so DecodeBase64 refuses padding that stands before the last
    // group.
    return -1;
}

// SubjectPublicKeyInfo of an id-ecPublicKey on prime256v1, up to the point's
// first byte: every P-256 key in that form starts so.
constexpr std::uint8_t kP256KeyInfoPrefix[] = {0x30, 0x59, 0x30, 0x13, 0x06, 0x07, 0x2A, 0x86, 0x48,
                                               0xCE, 0x3D, 0x02, 0x01, 0x06, 0x08, 0x2A, 0x86, 0x48,
                                               0xCE, 0x3D, 0x03, 0x01, 0x07, 0x03, 0x42, 0x00};
constexpr std::uint8_t kUncompressedPoint = 0x04;

// One DER INTEGER of at most 32 bytes of value, positive, written minimally,
// into out (right-aligned); the rest of the input after it in der.
bool ReadScalar(std::span<const std::uint8_t>& der, std::span<std::uint8_t, 32> out) {
    if (der.size() < 2 || der[0] != 0x02) {
        return false;
    }
    const std::size_t length = der[1];
    // 33 bytes leave room for a padding zero before a 32-byte value. Long-form lengths start at
    // 0x80 and fail the same limit. The size test must precede subspan, which does not check its
    // range.
    if (length == 0 || length > 33 || der.size() < 2 + length) {
        return false;
    }
    std::span<const std::uint8_t> value = der.subspan(2, length);
    if (value[0] & 0x80) {
        return false;  // negative
    }
    if (value[0] == 0) {
        // Only a padding zero before a byte with its high bit set is minimal.
        if (value.size() == 1 || !(value[1] & 0x80)) {
            return false;
        }
        value = value.subspan(1);
    }
    // Still 33 bytes here means that there was no padding zero, so the value would not fit into
    // out.
    if (value.size() > 32) {
        return false;
    }
    // Leading zeros keep the number's value: 31 bytes go to out[1] onwards and out[0] stays 0.
    std::fill(out.begin(), out.end(), 0);
    std::copy(value.begin(), value.end(), out.end() - static_cast<std::ptrdiff_t>(value.size()));
    // The input moves on only after success, so the next call starts at the following INTEGER's
    // tag.
    der = der.subspan(2 + length);
    return true;
}
}  // namespace

// Empty text is valid and gives an empty vector, not nothing.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        const std::string_view group = text.substr(at, 4);
        const std::size_t padding = last ? static_cast<std::size_t>(std::count(group.begin(), group.end(), '=')) : 0;
        // The first '=' must stand exactly where the padding begins: "QQ==" has two, the first at
        // index 2. "Q=Q=" also has two, but the first is at index 1, so it is refused.
        if (padding > 2 || (padding > 0 && group.find('=') != 4 - padding)) {
            return std::nullopt;
        }
        // Four 6-bit values make 24 bits, with zeros in place of padding. "TWE=" gives 0x4D6100:
        // the low byte is zero as required, and 4D 61 are written.
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const int value = i < 4 - padding ? Base64Value(group[i]) : 0;
            if (value < 0) {
                return std::nullopt;
            }
            bits = bits << 6 | static_cast<std::uint32_t>(value);
        }
        // The bits under the padding must be zero, or two texts would name the same bytes.
        if ((padding == 1 && (bits & 0xFF)) || (padding == 2 && (bits & 0xFFFF))) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(bits >> 16));
        if (padding < 2)
            bytes.push_back(static_cast<std::uint8_t>(bits >> 8));
        if (padding < 1)
            bytes.push_back(static_cast<std::uint8_t>(bits));
    }
    return bytes;
}

std::optional<EcdsaP256PublicKey> PublicKeyFromBase64(std::string_view text) {
    const auto der = DecodeBase64(text);
    constexpr std::size_t kPrefix = std::size(kP256KeyInfoPrefix);
    // The full length is 26 + 1 + 64 = 91 bytes. Testing it first keeps the prefix comparison and
    // the index after it in range.
    if (!der || der->size() != kPrefix + 1 + 64 ||
        !std::equal(std::begin(kP256KeyInfoPrefix), std::end(kP256KeyInfoPrefix), der->begin()) ||
        (*der)[kPrefix] != kUncompressedPoint) {
        return std::nullopt;
    }
    EcdsaP256PublicKey key{};
    std::copy(der->begin() + kPrefix + 1, der->end(), key.begin());
    return key;
}

std::vector<EcdsaP256PublicKey> PublicKeysFromText(std::string_view text) {
    std::vector<EcdsaP256PublicKey> keys;
    constexpr std::string_view kBlanks = " \t\r\n";
    std::size_t at = text.find_first_not_of(kBlanks);
    while (at != std::string_view::npos) {
        // The last text may have no blank after it; min turns npos into the text's size, and the
        // next search then ends the loop.
        const std::size_t end = std::min(text.find_first_of(kBlanks, at), text.size());
        if (const auto key = PublicKeyFromBase64(text.substr(at, end - at))) {
            keys.push_back(*key);
        }
        at = text.find_first_not_of(kBlanks, end);
    }
    return keys;
}

std::optional<EcdsaP256Signature> SignatureFromDer(std::span<const std::uint8_t> der) {
    // A P-256 signature's sequence is at most 70 bytes long: always a short length.
    if (der.size() < 2 || der[0] != 0x30 || (der[1] & 0x80) || der.size() != 2 + std::size_t{der[1]}) {
        return std::nullopt;
    }
    std::span<const std::uint8_t> rest = der.subspan(2);
    EcdsaP256Signature signature{};
    // The order matters: r is read first and leaves rest at s. Bytes left over inside the sequence
    // make the signature unreadable.
    if (!ReadScalar(rest, std::span(signature).first<32>()) || !ReadScalar(rest, std::span(signature).last<32>()) ||
        !rest.empty()) {
        return std::nullopt;
    }
    return signature;
}

ReleaseTrust CheckReleaseSignature(std::span<const EcdsaP256PublicKey> keys, std::span<const std::uint8_t> file,
                                   const std::optional<std::vector<std::uint8_t>>& signature,
                                   const SignatureVerifier& verify) {
    if (keys.empty()) {
        return ReleaseTrust::NoKey;
    }
    const auto parsed = signature ? SignatureFromDer(*signature) : std::nullopt;
    if (!parsed) {
        return ReleaseTrust::Unverified;
    }
    // One accepting key is enough, and the keys after it are not tried.
    const bool accepted = std::any_of(keys.begin(), keys.end(),
                                      [&](const EcdsaP256PublicKey& key) { return verify(key, file, *parsed); });
    return accepted ? ReleaseTrust::Verified : ReleaseTrust::Unverified;
}

}  // namespace core
