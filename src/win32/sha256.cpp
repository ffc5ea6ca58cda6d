/*
 * Hashes a message with CNG, using one algorithm provider for the whole process and one hash
 * object per message. Errors while feeding data are remembered and surface when the digest is
 * asked for, so a caller has to check just that one result. Asking for the digest also prepares
 * the object for the next message.
 */
#include "win32/sha256.h"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <limits>

#include "win32/trace.h"

namespace ui {

void CngAlgorithmTraits::Free(Handle h) {
    ::BCryptCloseAlgorithmProvider(h, 0);
}

void CngHashTraits::Free(Handle h) {
    ::BCryptDestroyHash(h);
}

namespace {
// Opened once and kept for the run: every hasher shares it, from any thread.
BCRYPT_ALG_HANDLE Sha256Provider() {
    // The language makes this initialisation run once even when threads race. A failed open is
    // kept as well: the handle stays empty for the run and later hashes give no digest.
    static const CngAlgorithmHandle provider = [] {
        BCRYPT_ALG_HANDLE opened = nullptr;
        const NTSTATUS status = ::BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
        if (!BCRYPT_SUCCESS(status)) {
            TraceStatus(u"BCryptOpenAlgorithmProvider SHA256", status);
            return CngAlgorithmHandle();
        }
        return CngAlgorithmHandle(opened);
    }();
    return provider.Get();
}

CngHashHandle NewHash() {
    BCRYPT_ALG_HANDLE provider = Sha256Provider();
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (!provider) {
        return {};
    }
    // With no buffer passed for the hash object, CNG allocates and frees that memory itself.
    if (const NTSTATUS status = ::BCryptCreateHash(provider, &hash, nullptr, 0, nullptr, 0, 0);
        !BCRYPT_SUCCESS(status)) {
        TraceStatus(u"BCryptCreateHash", status);
        return {};
    }
    return CngHashHandle(hash);
}
}  // namespace

Sha256::Sha256() : fHash(NewHash()) {}

void Sha256::Update(std::span<const std::uint8_t> data) {
    // Without a hash object, or after a failure, the data is dropped; Final then reports nothing.
    while (fHash && !fFailed && !data.empty()) {
        // The length parameter is 32 bits wide while a span can be longer, so long data is fed in
        // several pieces.
        const ULONG piece = static_cast<ULONG>(std::min<std::size_t>(data.size(), std::numeric_limits<ULONG>::max()));
        // The function takes a non-const pointer but only reads through it.
        const NTSTATUS status = ::BCryptHashData(fHash.Get(), const_cast<PUCHAR>(data.data()), piece, 0);
        if (!BCRYPT_SUCCESS(status)) {
            TraceStatus(u"BCryptHashData", status);
            fFailed = true;
        }
        data = data.subspan(piece);
    }
}

std::optional<core::Sha256Digest> Sha256::Final() {
    core::Sha256Digest digest{};
    bool ok = fHash && !fFailed;
    if (ok) {
        const NTSTATUS status = ::BCryptFinishHash(fHash.Get(), digest.data(), static_cast<ULONG>(digest.size()), 0);
        if (!BCRYPT_SUCCESS(status)) {
            TraceStatus(u"BCryptFinishHash", status);
            ok = false;
        }
    }
    // A finished CNG hash takes no more data: the next message gets a new one.
    fHash = NewHash();
    // The failure belonged to the finished message and must not spoil the next one.
    fFailed = false;
    if (!ok) {
        return std::nullopt;
    }
    return digest;
}

}  // namespace ui
