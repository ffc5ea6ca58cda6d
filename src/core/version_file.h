#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Turns bytes without a byte-order mark into text: the system's ANSI code
// page on Windows (Shift_JIS on a Japanese system).
using AnsiDecoder = std::function<std::u16string(std::span<const std::uint8_t>)>;

// The version file's text: UTF-8, UTF-16 LE or UTF-16 BE after their
// byte-order marks (the mark itself dropped), otherwise through ansi. A
// trailing odd byte of UTF-16 is dropped; invalid UTF-8 gives U+FFFD.
std::u16string DecodeVersionFile(std::span<const std::uint8_t> body, const AnsiDecoder& ansi);

// The lines of a text: a line ends at CR LF, a lone LF or a lone CR; a break
// after the last line makes no empty line; a NUL ends the text.
std::vector<std::u16string> SplitVersionLines(std::u16string_view text);

// Every line followed by CR LF.
std::u16string JoinLinesCrLf(std::span<const std::u16string> lines);

// The whole fetch result as the checker hands it on: decoded, split and
// joined again with CR LF. Empty for an empty body or a bare byte-order mark.
std::u16string VersionSourceOfBody(std::span<const std::uint8_t> body, const AnsiDecoder& ansi);

// A control line: "$" first and an "=" somewhere; key before the first "=",
// value after it, untrimmed. Both empty for any other line.
struct VersionLine {
    std::u16string Key;
    std::u16string Value;
    bool operator==(const VersionLine&) const = default;
};
VersionLine ParseVersionLine(std::u16string_view line);

// The "$version" value the start-up check compares: that of the last line
// whose first eight characters are "$version"; empty when there is none.
std::u16string FindVersionValue(std::u16string_view text);

// The text after the URL's last "/", or empty.
std::u16string FileNameOfURL(std::u16string_view url);

// Whether a name the server chose can be used as a bare file name in the
// program's folder: not empty, not "." or "..", no path separator, no drive
// colon, nothing Windows forbids in a file name (control characters, < > " |
// ? *), no trailing dot or blank (which Windows strips, naming another file).
bool IsPlainFileName(std::u16string_view name);

// What the version page shows of a version file.
struct VersionPageContent {
    std::u16string NewVersion = u"?.?.?.?";
    std::u16string ZipURL;
    std::u16string Sha256;
    // The release notes: every line but the control lines taken, each
    // followed by CR LF.
    std::u16string Notes;
};

// The first line of each of the keys "$version", "$url" and "$sha256" gives
// its value; those lines are taken out of the notes, all other lines stay in
// the order of the file.
VersionPageContent ApplyVersionSource(std::span<const std::u16string> lines);

// Whether the page may offer the update: an archive URL whose file name is
// usable (IsUsableArchiveName), and a well-formed digest to check the archive
// against.
bool OffersUpdate(const VersionPageContent& content);

}  // namespace core
