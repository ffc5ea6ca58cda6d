#include "win32/ecdsa_verify.h"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <vector>

#include "win32/sha256.h"
#include "win32/trace.h"
#include "win32/unique_handle.h"

namespace ui {

void CngKeyTraits::Free(Handle h) {
    ::BCryptDestroyKey(h);
}

namespace {
// Opened once and kept for the run, shared by every check from any thread.
BCRYPT_ALG_HANDLE EcdsaP256Provider() {
    static const CngAlgorithmHandle provider = [] {
        BCRYPT_ALG_HANDLE opened = nullptr;
        const NTSTATUS status = ::BCryptOpenAlgorithmProvider(&opened, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0);
        if (!BCRYPT_SUCCESS(status)) {
            TraceStatus(u"BCryptOpenAlgorithmProvider ECDSA_P256", status);
            return CngAlgorithmHandle();
        }
        return CngAlgorithmHandle(opened);
    }();
    return provider.Get();
}

CngKeyHandle ImportPublicKey(const core::EcdsaP256PublicKey& key) {
    BCRYPT_ALG_HANDLE provider = EcdsaP256Provider();
    if (!provider) {
        return {};
    }
    // The blob's header, then X and Y.
    std::vector<UCHAR> blob(sizeof(BCRYPT_ECCKEY_BLOB) + key.size());
    const BCRYPT_ECCKEY_BLOB header{BCRYPT_ECDSA_PUBLIC_P256_MAGIC, static_cast<ULONG>(key.size() / 2)};
    std::copy_n(reinterpret_cast<const UCHAR*>(&header), sizeof(header), blob.begin());
    std::copy(key.begin(), key.end(), blob.begin() + sizeof(header));
    BCRYPT_KEY_HANDLE imported = nullptr;
    const NTSTATUS status = ::BCryptImportKeyPair(provider, nullptr, BCRYPT_ECCPUBLIC_BLOB, &imported, blob.data(),
                                                  static_cast<ULONG>(blob.size()), 0);
    if (!BCRYPT_SUCCESS(status)) {
        TraceStatus(u"BCryptImportKeyPair", status);
        return {};
    }
    return CngKeyHandle(imported);
}
}  // namespace

bool VerifyEcdsaP256(const core::EcdsaP256PublicKey& key, std::span<const std::uint8_t> message,
                     const core::EcdsaP256Signature& signature) {
    Sha256 hasher;
    hasher.Update(message);
    auto digest = hasher.Final();
    const CngKeyHandle imported = ImportPublicKey(key);
    if (!digest || !imported) {
        return false;
    }
    // The function takes non-const pointers but only reads through them.
    auto signature_bytes = signature;
    const NTSTATUS status =
        ::BCryptVerifySignature(imported.Get(), nullptr, digest->data(), static_cast<ULONG>(digest->size()),
                                signature_bytes.data(), static_cast<ULONG>(signature_bytes.size()), 0);
    // Success itself, not merely "no error": anything else is a refusal.
    constexpr NTSTATUS kStatusSuccess = 0;
    // A signature by another key is an answer, not a failure: only the rest is traced.
    constexpr NTSTATUS kStatusInvalidSignature = static_cast<NTSTATUS>(0xC000A000);
    if (status != kStatusSuccess && status != kStatusInvalidSignature) {
        TraceStatus(u"BCryptVerifySignature", status);
    }
    return status == kStatusSuccess;
}

}  // namespace ui
