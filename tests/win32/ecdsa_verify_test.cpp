// The maker's signature on a version file, checked by the system (CNG) as the
// version check does: signatures that openssl made with the test-only keys of
// tests/keys, and every way such a signature can fail to match.
#include "win32/ecdsa_verify.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using core::ReleaseTrust;
using Bytes = std::vector<std::uint8_t>;

// Each pair of digits becomes one byte, so "3046" gives 0x30 and 0x46.
Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    // Testing i + 1 against the size leaves out a lone last digit, and on empty text it cannot
    // wrap round as size() - 1 would.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// Copies char by char, so "\xEF" ends up as the byte 0xEF even where char is signed. A literal
// passed here ends at its first zero byte.
Bytes FromText(std::string_view text) {
    return {text.begin(), text.end()};
}

// Works on its own copy, so the shared constants stay intact for the other rows. Only the lowest
// bit changes: byte 20 of kFile, the line feed ending its first line, goes from 0x0A to 0x0B. An
// index past the end throws.
Bytes FlipBit(Bytes bytes, std::size_t at) {
    bytes.at(at) ^= 0x01;
    return bytes;
}

// tests/keys/test-only-release-key.pub.pem and test-only-next-release-key.pub.pem.
const auto kReleaseKey = *core::PublicKeyFromBase64(
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEHkqoL6XsSgx749k8Q2jMR0AiKE4tQ5AU4Hw5Y4M/hgA8sHqm+QiYUfs9sfFZ6chLA87VTUFi/"
    "fYp+ynEwBBsUA==");
// The star takes for granted that the text parses, so a replacement has to be a valid key in the
// same form.
const auto kNextKey = *core::PublicKeyFromBase64(
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEcafu/wLC1bKl8lSvpBFg/9byB07oiat7P6uAfViuBv60iYWOqegpVg0e28H9/e4dou6GrhXRWNkr7"
    "HuxeiHtSA==");

// A version file as the release script writes it, and `openssl dgst -sha256
// -sign` of it with each test key; "other" signs different bytes.
const Bytes kFile = FromText(
    "\xEF\xBB\xBF$version=0.4.0.0\r\n$url=http://127.0.0.1/release/Sombrix-0.4.0.0-64bit.zip\r\n"
    "$sha256=2d711642b726b04401627ca9fbac32f5c8530fb1903cc4db02258717921a4881\r\n"
    "\xE6\x96\xB0\xE3\x81\x97\xE3\x81\x84\xE7\x89\x88\r\n");
// This signature and the next two belong to the exact bytes of kFile. Any edit there, even to a
// line end, means making all three again.
const Bytes kByRelease = FromHex(
    "3046022100eaeaab1c9fecac472b2170d6ca780741d6284fca62b8d3dffe87f317abb6ed20022100f776beab0c92cadd0c9632d30512c21b7c"
    "28d773a2836399b46dd06d4e82a8c5");
const Bytes kByNext = FromHex(
    "304502203aa6eae9d51cbae7566a84591d4bbf0ca76d21edcc6291fbd08449c4b20822740221009fc0771a5920dd00883d4970b47fff00e32c"
    "167608242606a7c2719f224813a1");
const Bytes kByStranger = FromHex(
    "3045022100e31397892f174c67d5cf792c71a5bf2fc0561cb3ab8571eedd3be90ab0963b46022020945d78a54d0d55d0c8201153d289891e5c"
    "45d5a7d7c16c27dfcc8cb36a34a7");
const Bytes kOfOtherBytes = FromHex(
    "3045022100aeed627487c1ee33d8d9c3a70facd5f29014d5f334361f1fc74867c09c13951502200ff8809950d09893cadbdc019ef38bb416b2"
    "8c3b9e9baa272719b167c9a7c083");

// One row of the table: what goes into the check and the verdict expected of it.
struct SignatureCase {
    const char* name;
    // A signature by any one of these keys is enough, and an empty list gives NoKey even when the
    // signature is a real one.
    std::vector<core::EcdsaP256PublicKey> keys;
    Bytes file;
    // Nothing here means that no signature was fetched, which is kept apart from one that was
    // fetched but is empty. Both end as Unverified.
    std::optional<Bytes> signature;
    ReleaseTrust trust;
    // GoogleTest finds this by argument-dependent lookup and shows the row's name in its messages
    // instead of a dump of the object's bytes.
    friend void PrintTo(const SignatureCase& c, std::ostream* os) { *os << c.name; }
};

class SystemSignatureCheck : public testing::TestWithParam<SignatureCase> {};

TEST_P(SystemSignatureCheck, AcceptsOnlyTheMakersSignatureOfTheExactBytes) {
    const SignatureCase& c = GetParam();
    // The core check receives the raw signature and calls the system's verifier through its last
    // argument, so each row exercises the two together, including the step from DER to the form
    // the verifier takes.
    EXPECT_EQ(core::CheckReleaseSignature(c.keys, c.file, c.signature, ui::VerifyEcdsaP256), c.trust);
}

// Byte 5 lies in r and the last byte in s of every signature here; byte 20
// lies in the "$version" line of the file.
INSTANTIATE_TEST_SUITE_P(
    Table, SystemSignatureCheck,
    testing::Values(
        SignatureCase{"good", {kReleaseKey}, kFile, kByRelease, ReleaseTrust::Verified},
        SignatureCase{"good, beside the next key", {kReleaseKey, kNextKey}, kFile, kByRelease, ReleaseTrust::Verified},
        SignatureCase{"one bit of the file flipped",
                      {kReleaseKey, kNextKey},
                      FlipBit(kFile, 20),
                      kByRelease,
                      ReleaseTrust::Unverified},
        SignatureCase{"the file's last byte gone",
                      {kReleaseKey},
                      Bytes(kFile.begin(), kFile.end() - 1),
                      kByRelease,
                      ReleaseTrust::Unverified},
        SignatureCase{
            "one bit of r flipped", {kReleaseKey, kNextKey}, kFile, FlipBit(kByRelease, 5), ReleaseTrust::Unverified},
        SignatureCase{"one bit of s flipped",
                      {kReleaseKey, kNextKey},
                      kFile,
                      FlipBit(kByRelease, kByRelease.size() - 1),
                      ReleaseTrust::Unverified},
        SignatureCase{"another key's signature", {kReleaseKey, kNextKey}, kFile, kByStranger, ReleaseTrust::Unverified},
        SignatureCase{
            "a signature of other bytes", {kReleaseKey, kNextKey}, kFile, kOfOtherBytes, ReleaseTrust::Unverified},
        SignatureCase{"an empty signature", {kReleaseKey}, kFile, Bytes{}, ReleaseTrust::Unverified},
        SignatureCase{"a truncated signature",
                      {kReleaseKey},
                      kFile,
                      Bytes(kByRelease.begin(), kByRelease.end() - 8),
                      ReleaseTrust::Unverified},
        SignatureCase{"no signature fetched", {kReleaseKey}, kFile, std::nullopt, ReleaseTrust::Unverified},
        SignatureCase{"the second built-in key", {kReleaseKey, kNextKey}, kFile, kByNext, ReleaseTrust::Verified},
        SignatureCase{"the next key, not built in", {kReleaseKey}, kFile, kByNext, ReleaseTrust::Unverified},
        SignatureCase{"a build without a key", {}, kFile, kByRelease, ReleaseTrust::NoKey}));

// A plain test beside the table: GoogleTest lists the rows under Table/SystemSignatureCheck, so
// the shared name does not clash.
TEST(SystemSignatureCheck, ANonsenseKeyIsRefusedNotTrusted) {
    // All zeros is no point on the curve: nothing passes under it.
    const auto signature = core::SignatureFromDer(kByRelease);
    // Stops here if the signature does not parse, since it is dereferenced below.
    ASSERT_TRUE(signature);
    EXPECT_FALSE(ui::VerifyEcdsaP256(core::EcdsaP256PublicKey{}, kFile, *signature));
    // The same file and signature pass under the real key, so the refusal above comes from the key
    // alone.
    EXPECT_TRUE(ui::VerifyEcdsaP256(kReleaseKey, kFile, *signature));
}

}  // namespace
