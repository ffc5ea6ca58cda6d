// Any bytes as a fetched version file, and as its signature: decoding,
// splitting, reading the control lines and the signature's DER never crash,
// and what they give is consistent.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/release_signature.h"
#include "core/version_file.h"

namespace {
// A one-byte code page stands in for the system's.
std::u16string Latin1(std::span<const std::uint8_t> bytes) { return std::u16string(bytes.begin(), bytes.end()); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> body(data, data + size);
    const std::u16string source = core::VersionSourceOfBody(body, Latin1);
    if (!source.empty() && !source.ends_with(u"\r\n")) {
        std::abort();
    }
    // The source is already in its final form: splitting and joining it again changes nothing.
    const auto lines = core::SplitVersionLines(source);
    if (core::JoinLinesCrLf(lines) != source) {
        std::abort();
    }
    const auto content = core::ApplyVersionSource(lines);
    if (!content.Notes.empty() && !content.Notes.ends_with(u"\r\n")) {
        std::abort();
    }
    const std::u16string name = core::FileNameOfURL(content.ZipURL);
    if (core::OffersUpdate(content) && (name.find(u'/') != std::u16string::npos || !core::IsPlainFileName(name))) {
        std::abort();
    }
    core::FindVersionValue(source);

    // The shortest DER signature holds two one-byte integers; the longest two of 33 bytes.
    if (core::SignatureFromDer(body) && (size < 8 || size > 72)) {
        std::abort();
    }
    core::PublicKeysFromText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
