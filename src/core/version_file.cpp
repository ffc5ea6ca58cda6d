/*
 * Turns the raw bytes of a version file into text, splits that text into lines and reads the
 * "$key=value" lines among them. Bytes are decoded by their byte-order mark, then split and joined
 * again so that later steps meet one kind of line break. From there a caller can pick out just the
 * version value or sort the lines into version, URL, digest and notes. The functions share no
 * state; each works only on its arguments.
 */
#include "core/version_file.h"

#include <algorithm>

#include "core/sha256_text.h"
#include "core/update_plan.h"
#include "core/utf8.h"

namespace core {

namespace {

// The size test must come first: std::equal reads as many bytes as the prefix has, whatever the
// length of the span.
bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

std::u16string DecodeUtf16(std::span<const std::uint8_t> bytes, bool big_endian) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    // Written as i + 1 < size because size() - 1 would wrap around for an empty span.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = bytes[i];
        const auto second = bytes[i + 1];
        // The bytes 0x41 0x00 give 0x0041 in little-endian order and 0x4100 in big-endian order.
        text.push_back(static_cast<char16_t>(big_endian ? (first << 8 | second) : (second << 8 | first)));
    }
    return text;
}

}  // namespace

std::u16string DecodeVersionFile(std::span<const std::uint8_t> body, const AnsiDecoder& ansi) {
    if (StartsWith(body, {0xEF, 0xBB, 0xBF})) {
        return DecodeUtf8(body.subspan(3));
    }
    if (StartsWith(body, {0xFF, 0xFE})) {
        return DecodeUtf16(body.subspan(2), false);
    }
    if (StartsWith(body, {0xFE, 0xFF})) {
        return DecodeUtf16(body.subspan(2), true);
    }
    // Calling an empty std::function would throw, so a missing decoder gives empty text instead.
    return body.empty() || !ansi ? std::u16string() : ansi(body);
}

std::vector<std::u16string> SplitVersionLines(std::u16string_view text) {
    if (const auto nul = text.find(u'\0'); nul != std::u16string_view::npos) {
        text = text.substr(0, nul);
    }
    std::vector<std::u16string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        // CR LF is skipped as one break, so "a\r\n\r\nb" gives "a", "" and "b"; stepping by one
        // would add an empty line after each CR LF.
        start = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
    }
    return lines;
}

std::u16string JoinLinesCrLf(std::span<const std::u16string> lines) {
    std::u16string text;
    for (const auto& line : lines) {
        text += line;
        text += u"\r\n";
    }
    return text;
}

std::u16string VersionSourceOfBody(std::span<const std::uint8_t> body, const AnsiDecoder& ansi) {
    return JoinLinesCrLf(SplitVersionLines(DecodeVersionFile(body, ansi)));
}

VersionLine ParseVersionLine(std::u16string_view line) {
    if (line.empty() || line.front() != u'$') {
        return {};
    }
    const size_t equals = line.find(u'=');
    if (equals == std::u16string_view::npos) {
        return {};
    }
    // The key keeps its "$", and later "=" signs stay in the value: "$url=a/b?x=1" gives "$url"
    // and "a/b?x=1".
    return {std::u16string(line.substr(0, equals)), std::u16string(line.substr(equals + 1))};
}

std::u16string FindVersionValue(std::u16string_view text) {
    std::u16string value;
    for (const auto& line : SplitVersionLines(text)) {
        if (line.starts_with(u"$version")) {
            value = ParseVersionLine(line).Value;
        }
    }
    return value;
}

std::u16string FileNameOfURL(std::u16string_view url) {
    const size_t slash = url.rfind(u'/');
    // A URL ending in "/" gives an empty name, since substr accepts a start equal to the length; a
    // query stays attached, as in "b.zip?x".
    return slash == std::u16string_view::npos ? std::u16string() : std::u16string(url.substr(slash + 1));
}

bool IsPlainFileName(std::u16string_view name) {
    if (name.empty() || name == u"." || name == u"..") {
        return false;
    }
    if (name.back() == u'.' || name.back() == u' ') {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](char16_t c) {
        return c < 0x20 || std::u16string_view(u"\\/:<>\"|?*").find(c) != std::u16string_view::npos;
    });
}

VersionPageContent ApplyVersionSource(std::span<const std::u16string> lines) {
    VersionPageContent content;
    // Flags, not a test for empty values, mark a key as taken: a first "$url=" counts, and a later
    // "$url=x" does not replace it.
    bool have_version = false;
    bool have_url = false;
    bool have_sha = false;
    std::vector<std::u16string> notes;
    for (const auto& line : lines) {
        const VersionLine parsed = ParseVersionLine(line);
        if (parsed.Key == u"$version") {
            if (!have_version) {
                content.NewVersion = parsed.Value;
                have_version = true;
            }
        } else if (parsed.Key == u"$url") {
            if (!have_url) {
                content.ZipURL = parsed.Value;
                have_url = true;
            }
        } else if (parsed.Key == u"$sha256") {
            if (!have_sha) {
                content.Sha256 = parsed.Value;
                have_sha = true;
            }
        } else {
            notes.push_back(line);
        }
    }
    content.Notes = JoinLinesCrLf(notes);
    return content;
}

bool OffersUpdate(const VersionPageContent& content) {
    // NewVersion plays no part here; comparing versions is left to the caller.
    return IsUsableArchiveName(FileNameOfURL(content.ZipURL)) && IsSha256Text(content.Sha256);
}

}  // namespace core
