// Reading the maker's keys and signatures (what a version file may offer once
// its signature is judged: update_offer_test.cpp). The system's check is played by a stand-in
// here; the real one is tested under Wine.
#include "core/release_signature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using core::EcdsaP256PublicKey;
using core::EcdsaP256Signature;
using core::ReleaseTrust;
using Bytes = std::vector<std::uint8_t>;

// Reads two digits at a time. An odd last digit is left out, so "3" gives no byte, and an empty
// text gives an empty vector. A pair such as "zz" makes stoi throw, which fails the test.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

template <std::size_t N>
std::array<std::uint8_t, N> ArrayFromHex(std::string_view hex) {
    const Bytes bytes = FromHex(hex);
    // Callers pass at most N bytes' worth of digits. With fewer, the end of the array keeps the
    // zeros it was initialised with.
    std::array<std::uint8_t, N> array{};
    std::copy(bytes.begin(), bytes.end(), array.begin());
    return array;
}

// tests/keys/test-only-release-key.pub.pem and its point.
constexpr char kReleaseKey[] =
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEHkqoL6XsSgx749k8Q2jMR0AiKE4tQ5AU4Hw5Y4M/hgA8sHqm+QiYUfs9sfFZ6chLA87VTUFi/"
    "fYp+ynEwBBsUA==";
// What the reader should return for kReleaseKey: the two coordinates, 32 bytes each, without the
// DER wrapping or the byte that tells the point's form.
constexpr char kReleasePoint[] =
    "1e4aa82fa5ec4a0c7be3d93c4368cc474022284e2d439014e07c3963833f86003cb07aa6f9089851fb3db1f159e9c84b03ced54d4162fdf6"
    "29fb29c4c0106c50";
// A second P-256 key, needed to test the order of several keys and a signature that only the
// second one accepts.
constexpr char kNextKey[] =
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEcafu/wLC1bKl8lSvpBFg/9byB07oiat7P6uAfViuBv60iYWOqegpVg0e28H9/e4dou6GrhXRWNkr7"
    "HuxeiHtSA==";
// The same release key as a compressed point, and a key on P-384.
constexpr char kCompressedKey[] = "MDkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDIgACHkqoL6XsSgx749k8Q2jMR0AiKE4tQ5AU4Hw5Y4M/hgA=";
constexpr char kP384Key[] =
    "MHYwEAYHKoZIzj0CAQYFK4EEACIDYgAEJ+yD/4xFB69tHcXnZdOs9ljAoIHIrPyRlzXddo/9QLwXjPE6aWm5N0peFGNSzv/rcR+65xZ08avYQT4VG"
    "JPWIDBywmreMXoj9FXS/S90y0//0XRx9XuG/ylw5rCcZzxU";

// A signature as openssl wrote it: r of 32 bytes, s of 33 (a zero before a high bit).
constexpr char kR[] = "21537f2ca2a27d7301e6eb0fcef0f9b83071584289ce11bce67ebfd9e70b861a";
constexpr char kS[] = "faca4077473c26b1b6c7e6b5e13b2ae0f012e63863ac9665c3da2418831c1366";
// The sequence holds 0x45 = 69 bytes: two header bytes and 32 of r make 34, two header bytes, the
// zero and 32 of s make 35. The table of broken signatures cuts this text at fixed digit
// positions, so a change of its layout would change what those rows test.
const std::string kOpensslDer = std::string("30450220") + kR + "022100" + kS;

TEST(Base64, DecodesOnlyTheStrictForm) {
    // An empty text is valid and gives zero bytes, which is not the same as the nullopt of a
    // refused one.
    EXPECT_EQ(core::DecodeBase64(""), Bytes{});
    EXPECT_EQ(core::DecodeBase64("TWFu"), (Bytes{'M', 'a', 'n'}));
    EXPECT_EQ(core::DecodeBase64("TWE="), (Bytes{'M', 'a'}));
    EXPECT_EQ(core::DecodeBase64("TQ=="), (Bytes{'M'}));
    EXPECT_EQ(core::DecodeBase64("+/+/"), FromHex("fbffbf"));
    // Some of these look harmless. "TR==" and "TWF=" have the right length and padding, but the
    // bits left over after the last byte are not zero, so a second spelling of the same bytes
    // would get through. "TWF-" and "TWF_" use the URL alphabet, and "TQ==TWFu" has padding before
    // the end.
    for (const char* bad :
         {"TWF", "TWFuT", "TW=u", "T===", "====", "TQ==TWFu", "TW Fu", "TWF\n", "TR==", "TWF=", "TWF-", "TWF_"}) {
        EXPECT_EQ(core::DecodeBase64(bad), std::nullopt) << bad;
    }
}

TEST(PublicKey, TakesOnlyAnUncompressedP256Key) {
    EXPECT_EQ(core::PublicKeyFromBase64(kReleaseKey), (ArrayFromHex<64>(kReleasePoint)));
    EXPECT_EQ(core::PublicKeyFromBase64(kCompressedKey), std::nullopt);
    EXPECT_EQ(core::PublicKeyFromBase64(kP384Key), std::nullopt);
    // A key cut short, and one with a byte more.
    const std::string key = kReleaseKey;
    // The four characters taken away are the last whole group, so the rest is still valid base64
    // and only the key's length gives it away.
    EXPECT_EQ(core::PublicKeyFromBase64(key.substr(0, key.size() - 4)), std::nullopt);
    EXPECT_EQ(core::PublicKeyFromBase64(key.substr(0, key.size() - 2) + "AA=="), std::nullopt);
}

TEST(PublicKey, ABuildsTextGivesItsKeysInOrderAndDropsWhatIsNoKey) {
    // Spaces, double spaces and a line break all separate keys. The P-384 key stands in the middle
    // to show that a dropped entry neither ends the list nor leaves a gap: kNextKey moves up to
    // index 1.
    const auto keys =
        core::PublicKeysFromText(std::string(" ") + kReleaseKey + "  " + kP384Key + "\n" + kNextKey + " ");
    // Stops the test on a wrong count, since the lines below index into the vector.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], core::PublicKeyFromBase64(kReleaseKey));
    EXPECT_EQ(keys[1], core::PublicKeyFromBase64(kNextKey));
    EXPECT_TRUE(core::PublicKeysFromText("").empty());
    EXPECT_TRUE(core::PublicKeysFromText("   ").empty());
}

TEST(SignatureDer, ReadsWhatOpensslWritesAsRThenS) {
    EXPECT_EQ(core::SignatureFromDer(FromHex(kOpensslDer)), (ArrayFromHex<64>(std::string(kR) + kS)));
    // A short r is right-aligned.
    EXPECT_EQ(core::SignatureFromDer(FromHex("3008020201ff02020102")),
              (ArrayFromHex<64>(std::string(60, '0') + "01ff" + std::string(60, '0') + "0102")));
}

struct DerCase {
    // May hold spaces, because the table passes no name generator and GoogleTest numbers the
    // tests.
    const char* name;
    std::string hex;
    friend void PrintTo(const DerCase& c, std::ostream* os) { *os << c.name; }
};

class BrokenSignatureDer : public testing::TestWithParam<DerCase> {};

TEST_P(BrokenSignatureDer, IsNoSignature) {
    EXPECT_EQ(core::SignatureFromDer(FromHex(GetParam().hex)), std::nullopt);
}

// DER allows one spelling for each number. A length of 0x45 fits in one byte, so 81 45 is refused;
// 00 before 7f is surplus because 7f has no high bit, while 81 without a zero reads as negative.
// Cutting at 8 + 64 digits keeps the sequence header, r's header and r, and nothing of s. In the
// overrun row the integer claims 9 bytes where 6 are left.
INSTANTIATE_TEST_SUITE_P(Table, BrokenSignatureDer,
                         testing::Values(DerCase{"empty", ""}, DerCase{"only the tag", "30"},
                                         DerCase{"a byte after the sequence", kOpensslDer + "00"},
                                         DerCase{"cut in s", kOpensslDer.substr(0, kOpensslDer.size() - 2)},
                                         DerCase{"cut after r", kOpensslDer.substr(0, 8 + 64)},
                                         DerCase{"long-form length", "308145" + kOpensslDer.substr(4)},
                                         DerCase{"another tag", "31" + kOpensslDer.substr(2)},
                                         DerCase{"r not an integer", "304504" + kOpensslDer.substr(6)},
                                         DerCase{"three integers", "3009020101020101020101"},
                                         DerCase{"a zero that pads nothing", "3009020300017f02020102"},
                                         DerCase{"negative r", "3008020281ff02020102"},
                                         DerCase{"empty r", "3006020002020102"},
                                         DerCase{"r of 33 value bytes", "3026022101" + std::string(64, '1') + "020101"},
                                         DerCase{"lengths that overrun", "3008020901ff02020102"},
                                         DerCase{"raw r and s", std::string(kR) + kS}));

// A stand-in for the system's check: accepts what the key at `accepting` signed,
// and remembers what it was asked.
struct StandInVerifier {
    // An index into keys; empty means that no key accepts.
    std::optional<std::size_t> accepting;
    std::vector<EcdsaP256PublicKey> keys;
    // Mutable because Verifier() is const and the function it returns still has to record what it
    // is asked.
    mutable std::vector<Bytes> messages;
    mutable std::vector<EcdsaP256Signature> signatures;

    core::SignatureVerifier Verifier() const {
        // Holds a pointer to this object, so the object must outlive the function and must not
        // move meanwhile. Later changes to accepting take effect in functions already handed out.
        return [this](const EcdsaP256PublicKey& key, std::span<const std::uint8_t> message,
                      const EcdsaP256Signature& signature) {
            // Copied, because the span owns nothing and the test compares the bytes after the
            // call.
            messages.emplace_back(message.begin(), message.end());
            signatures.push_back(signature);
            // Compares the key itself, not its position in the list under test, so a check with
            // fewer keys still gets the right answer.
            return accepting && key == keys.at(*accepting);
        };
    }
};

// The record of messages grows through the whole test and is not cleared. Both checks that it is
// empty, and the count of 2, hold only because no earlier call reached the verifier, so new checks
// that reach it belong after them.
TEST(ReleaseSignature, TheVerdictFollowsTheKeysAndTheSignature) {
    const Bytes file = {'$', 'v', '=', '1', '\r', '\n'};
    const auto der = FromHex(kOpensslDer);
    StandInVerifier system;
    system.keys = {*core::PublicKeyFromBase64(kReleaseKey), *core::PublicKeyFromBase64(kNextKey)};
    const auto check = [&](std::span<const EcdsaP256PublicKey> keys, const std::optional<Bytes>& signature) {
        return core::CheckReleaseSignature(keys, file, signature, system.Verifier());
    };

    // No key: nothing is even asked.
    EXPECT_EQ(check({}, der), ReleaseTrust::NoKey);
    EXPECT_EQ(check({}, std::nullopt), ReleaseTrust::NoKey);
    EXPECT_TRUE(system.messages.empty());
    // No signature, or bytes that are none: never handed to the system.
    EXPECT_EQ(check(system.keys, std::nullopt), ReleaseTrust::Unverified);
    EXPECT_EQ(check(system.keys, Bytes{}), ReleaseTrust::Unverified);
    EXPECT_EQ(check(system.keys, Bytes(der.begin(), der.end() - 1)), ReleaseTrust::Unverified);
    EXPECT_TRUE(system.messages.empty());
    // No key accepts: every key was tried, with the file's exact bytes.
    EXPECT_EQ(check(system.keys, der), ReleaseTrust::Unverified);
    ASSERT_EQ(system.messages.size(), 2u);
    EXPECT_EQ(system.messages[0], file);
    EXPECT_EQ(system.signatures[0], (ArrayFromHex<64>(std::string(kR) + kS)));
    // The first or the second key accepts.
    system.accepting = 0;
    EXPECT_EQ(check(system.keys, der), ReleaseTrust::Verified);
    system.accepting = 1;
    // The first key is refused here, and the check has to go on to the second instead of stopping.
    EXPECT_EQ(check(system.keys, der), ReleaseTrust::Verified);
    // A key the build does not have signs nothing for it.
    EXPECT_EQ(check(std::span(system.keys).first(1), der), ReleaseTrust::Unverified);
}

}  // namespace
