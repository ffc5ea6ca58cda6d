// The system's SHA-256 (CNG) against the published test vectors, fed the way
// the update reads an archive: in pieces of any size.
#include "win32/sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using core::Sha256Digest;
using core::Sha256Hex;
using core::Sha256TextMatches;
using ui::Sha256;

// The span owns nothing: it points into the caller's text, which must stay alive until Update has
// read it. Reading chars as uint8_t lets the same helper feed text and arbitrary byte values.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// value() throws when the system could not hash, which fails the test.
Sha256Digest DigestOf(std::string_view message) {
    Sha256 hasher;
    hasher.Update(Bytes(message));
    return hasher.Final().value();
}

struct VectorCase {
    const char* name;
    // GoogleTest finds this friend through the argument's type, so a failing case is reported by
    // its name and not as a dump of the structure's bytes.
    friend void PrintTo(const VectorCase& c, std::ostream* os) { *os << c.name; }
    std::string message;
    std::u16string hex;
};

class Sha256Vectors : public testing::TestWithParam<VectorCase> {};

TEST_P(Sha256Vectors, GivesTheKnownDigest) {
    EXPECT_EQ(Sha256Hex(DigestOf(GetParam().message)), GetParam().hex);
}

// GoogleTest builds each test's name from the lambda at the end, so every name in the table must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Sha256Vectors,
    testing::Values(
        VectorCase{"Empty", "", u"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        VectorCase{"Abc", "abc", u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        VectorCase{"TwoBlocks448Bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                   u"248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        VectorCase{"TwoBlocks896Bits",
                   "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsm"
                   "nopqrstnopqrstu",
                   u"cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        // Around the padding's edges: the length still fits after 55 bytes, not after 56.
        VectorCase{"Length55", std::string(55, 'a'),
                   u"9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        VectorCase{"Length56", std::string(56, 'a'),
                   u"b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        VectorCase{"Length63", std::string(63, 'a'),
                   u"7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        VectorCase{"Length64", std::string(64, 'a'),
                   u"ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        VectorCase{"Length65", std::string(65, 'a'),
                   u"635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Sha256, OneMillionAsFedInOddPieces) {
    const std::string million(1'000'000, 'a');
    Sha256 hasher;
    // One round of these sizes feeds 5421 bytes. 184 rounds give 997,464, the next eight pieces
    // 1328 more, and the last piece is cut from 4093 to the remaining 1208. Sizes just under, at
    // and just over 64 make the pieces drift across the 64-byte block borders.
    const std::size_t pieces[] = {1, 3, 7, 61, 64, 65, 127, 1000, 4093};
    std::size_t fed = 0;
    for (std::size_t i = 0; fed < million.size(); ++i) {
        // The smaller of the two keeps the last piece inside the message, so fed ends at exactly
        // one million and the loop stops.
        const std::size_t n = std::min(pieces[i % std::size(pieces)], million.size() - fed);
        hasher.Update(Bytes(std::string_view(million).substr(fed, n)));
        fed += n;
    }
    EXPECT_EQ(Sha256Hex(hasher.Final().value()), u"cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, AnySplitOfTheMessageGivesTheSameDigest) {
    std::string message;
    for (int i = 0; i < 200; ++i) {
        // Since 37 is odd, i * 37 + 11 gives 200 different byte values after narrowing: 11, 48, 85
        // and so on, with 270 becoming 14 at i = 7. A piece that is lost, repeated or swapped
        // therefore changes the message.
        message.push_back(static_cast<char>(i * 37 + 11));
    }
    const Sha256Digest whole = DigestOf(message);
    // Cuts run from 0 to 200 inclusive, so the first and last rounds also feed an empty half.
    for (std::size_t cut = 0; cut <= message.size(); ++cut) {
        Sha256 hasher;
        hasher.Update(Bytes(std::string_view(message).substr(0, cut)));
        // An empty piece in mid-message must leave the running hash as it was.
        hasher.Update({});
        hasher.Update(Bytes(std::string_view(message).substr(cut)));
        // A Final that yields no digest compares unequal to whole, so a failed hash stops the test
        // here as well.
        ASSERT_EQ(hasher.Final(), whole) << "cut at " << cut;
    }
}

TEST(Sha256, FinalStartsANewMessage) {
    Sha256 hasher;
    hasher.Update(Bytes("something else first"));
    // The digest is dropped on purpose; the call matters because it ends the first message. If its
    // bytes stayed in the hasher, the next digest would cover both texts.
    hasher.Final();
    hasher.Update(Bytes("abc"));
    EXPECT_EQ(hasher.Final(), DigestOf("abc"));
}

TEST(Sha256TextMatches, TakesExactlySixtyFourHexDigitsOfEitherCase) {
    const Sha256Digest digest = DigestOf("abc");
    const std::u16string hex = Sha256Hex(digest);
    std::u16string upper = hex;
    for (auto& c : upper) {
        // Only a to f are shifted; the decimal digits have no case and pass through.
        c = c >= u'a' && c <= u'f' ? static_cast<char16_t>(c - u'a' + u'A') : c;
    }
    std::u16string mixed = hex;
    mixed[0] = u'B';  // "ba..." with an upper-case first digit

    EXPECT_TRUE(Sha256TextMatches(hex, digest));
    EXPECT_TRUE(Sha256TextMatches(upper, digest));
    EXPECT_TRUE(Sha256TextMatches(mixed, digest));

    std::u16string last_digit_off = hex;
    last_digit_off.back() = u'c';  // "...15ad" becomes "...15ac"
    std::u16string first_digit_off = hex;
    // The digest begins "ba", so this makes it "aa": together with the changed last digit it shows
    // that both ends are compared.
    first_digit_off.front() = u'a';
    for (const std::u16string& bad : {
             last_digit_off,
             first_digit_off,
             hex.substr(0, 63),
             hex + u"0",
             hex.substr(0, 62),  // a matching prefix is not the digest
             std::u16string(u" ").append(hex, 1),  // append: GCC 12 misreads u" " + ... as an overlap
             hex.substr(0, 63) + u" ",
             hex.substr(0, 10) + u"g" + hex.substr(11),
             hex.substr(0, 10) + u"\uFF41" + hex.substr(11),  // a full-width "a"
             std::u16string(),
         }) {
        // Narrowing to char is only for the failure message; the full-width letter U+FF41 would
        // appear there as its low byte, 0x41.
        EXPECT_FALSE(Sha256TextMatches(bad, digest)) << std::string(bad.begin(), bad.end());
    }
}

}  // namespace
