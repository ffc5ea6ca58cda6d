/*
 * Computes SHA-256 piece by piece and compares or prints digests as hex text. Update cuts the
 * input into 64-byte blocks and Compress mixes each into fState; Final pads what is left, writes
 * out the state and resets the object. Between calls fBlock holds only an unfinished block, so
 * fBlockLength stays below 64, and Final relies on that.
 */
#include "core/sha256.h"

#include <algorithm>
#include <tuple>

#include "core/hex_text.h"

namespace core {

namespace {

// The cube roots of the first 64 primes: their first 32 bits after the binary point.
constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// The square roots of the first 8 primes: their first 32 bits after the binary point.
constexpr std::array<std::uint32_t, 8> kInitialState = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// n must lie between 1 and 31: with 0 the left shift would be by 32, which is undefined for a
// 32-bit value.
constexpr std::uint32_t RotateRight(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

}  // namespace

void Sha256::Reset() {
    fState = kInitialState;
    // fBlock needs no clearing, since only its first fBlockLength bytes count and Final overwrites
    // the rest.
    fBlockLength = 0;
    fMessageLength = 0;
}

void Sha256::Compress(const std::uint8_t* block) {
    std::array<std::uint32_t, 64> w;
    for (int t = 0; t < 16; ++t) {
        // Words are big-endian: 61 62 63 80 becomes 0x61626380. Each byte is widened before the
        // shift, as a promoted int could overflow at << 24.
        w[t] = std::uint32_t{block[4 * t]} << 24 | std::uint32_t{block[4 * t + 1]} << 16 |
               std::uint32_t{block[4 * t + 2]} << 8 | std::uint32_t{block[4 * t + 3]};
    }
    for (int t = 16; t < 64; ++t) {
        const std::uint32_t s0 = RotateRight(w[t - 15], 7) ^ RotateRight(w[t - 15], 18) ^ (w[t - 15] >> 3);
        const std::uint32_t s1 = RotateRight(w[t - 2], 17) ^ RotateRight(w[t - 2], 19) ^ (w[t - 2] >> 10);
        // Each word builds on earlier ones, so t must ascend. The sums wrap modulo 2^32, which the
        // algorithm requires.
        w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    std::uint32_t a = fState[0], b = fState[1], c = fState[2], d = fState[3];
    std::uint32_t e = fState[4], f = fState[5], g = fState[6], h = fState[7];
    for (int t = 0; t < 64; ++t) {
        const std::uint32_t sum1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
        // Takes the bit of f where e has a one, and the bit of g where it has a zero.
        const std::uint32_t choose = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + sum1 + choose + kRoundConstants[t] + w[t];
        const std::uint32_t sum0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = sum0 + majority;
        // The variables move from h down to a, so that each is copied before it is overwritten; t1
        // and t2 already hold what the old values contributed.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adding to the old state, not replacing it, chains this block to those before it.
    fState[0] += a;
    fState[1] += b;
    fState[2] += c;
    fState[3] += d;
    fState[4] += e;
    fState[5] += f;
    fState[6] += g;
    fState[7] += h;
}

void Sha256::Update(std::span<const std::uint8_t> data) {
    fMessageLength += data.size();
    if (fBlockLength > 0) {
        // Waiting bytes come first in the message, so their block is filled up before new ones are
        // compressed. With 60 waiting and 10 new bytes, 4 complete the block and 6 are left for
        // the copy at the end.
        const std::size_t take = std::min(data.size(), fBlock.size() - fBlockLength);
        std::copy_n(data.begin(), take, fBlock.begin() + fBlockLength);
        fBlockLength += take;
        data = data.subspan(take);
        if (fBlockLength < fBlock.size()) {
            return;
        }
        Compress(fBlock.data());
    }
    // Whole blocks straight from the caller's bytes, without copying them.
    while (data.size() >= fBlock.size()) {
        Compress(data.data());
        data = data.subspan(fBlock.size());
    }
    std::copy(data.begin(), data.end(), fBlock.begin());
    // This also sets the count back to 0 when a completed block used up all the data.
    fBlockLength = data.size();
}

Sha256Digest Sha256::Final() {
    const std::uint64_t bit_length = fMessageLength * 8;
    // A one bit, zeros up to 56 bytes into a block, then the length in bits, big-endian.
    fBlock[fBlockLength++] = 0x80;
    // The length needs the last 8 bytes. A 55-byte message reaches 56 with the marker and still
    // fits; one of 56 bytes reaches 57 and takes a second block.
    if (fBlockLength > 56) {
        std::fill(fBlock.begin() + fBlockLength, fBlock.end(), 0);
        Compress(fBlock.data());
        fBlockLength = 0;
    }
    std::fill(fBlock.begin() + fBlockLength, fBlock.begin() + 56, 0);
    for (int i = 0; i < 8; ++i) {
        fBlock[56 + i] = static_cast<std::uint8_t>(bit_length >> (56 - 8 * i));
    }
    Compress(fBlock.data());
    Sha256Digest digest;
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 4; ++j) {
            digest[4 * i + j] = static_cast<std::uint8_t>(fState[i] >> (24 - 8 * j));
        }
    }
    Reset();
    return digest;
}

std::u16string Sha256Hex(const Sha256Digest& digest) {
    constexpr std::u16string_view kDigits = u"0123456789abcdef";
    std::u16string text;
    text.reserve(digest.size() * 2);
    for (const std::uint8_t b : digest) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0x0F]);
    }
    return text;
}

bool IsSha256Text(std::u16string_view text) {
    return text.size() == 2 * std::tuple_size_v<Sha256Digest> &&
           std::all_of(text.begin(), text.end(), [](char16_t c) { return HexDigitValue(c) >= 0; });
}

bool Sha256TextMatches(std::u16string_view expected_hex, const Sha256Digest& digest) {
    // This makes the indexing below stay in range and rules out negative digit values.
    if (!IsSha256Text(expected_hex)) {
        return false;
    }
    for (std::size_t i = 0; i < digest.size(); ++i) {
        const int high = HexDigitValue(expected_hex[2 * i]);
        const int low = HexDigitValue(expected_hex[2 * i + 1]);
        // The first digit of a pair is the high half: "3c" gives 3 << 4 | 12 = 60, the byte 0x3C.
        if ((high << 4 | low) != digest[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace core
