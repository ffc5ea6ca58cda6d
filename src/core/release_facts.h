#pragma once
// What a release signs about itself beyond its notes: the channel it is for,
// the archive's size and, if the maker gives one, the moment it stops being
// offered. They come after the notes, behind one NUL character: a program
// from before them reads the text only up to a NUL, so it shows the notes it
// always showed and none of these lines.
//
//   $channel=64bit            "64bit" or "32bit", the build the archive is for
//   $size=2345678             the archive's size in bytes, decimal
//   $expires=2027-06-30T00:00:00Z   optional, UTC, to the second
//
// The signature covers every byte, these lines included.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/version_file.h"

namespace core {

struct ReleaseFacts {
    std::u16string Channel;
    std::uint64_t Size = 0;
    // Seconds since 1970-01-01 00:00:00 UTC; nothing when the release never expires.
    std::optional<std::int64_t> Expires;
    bool operator==(const ReleaseFacts&) const = default;
};

// The facts of a version file's text (as decoded): the control lines after
// its first NUL, up to a second NUL if there is one. Nothing when there is
// no NUL, when "$channel" or "$size" is missing, when a fact is given twice
// or malformed (a size of 0 or not all digits, an expiry not of the form
// above), or when a line there is no control line (blank lines aside).
// Other "$key=" lines are passed over: facts a later release may add.
std::optional<ReleaseFacts> ReleaseFactsOf(std::u16string_view text);

// "YYYY-MM-DDTHH:MM:SSZ" (a real date of the years 1970 to 9999) as seconds
// since 1970-01-01 UTC; nothing for anything else.
std::optional<std::int64_t> ParseUtcInstant(std::u16string_view text) noexcept;

// The fetched file as the checker hands it on: the text up to the first NUL
// as VersionSourceOfBody gives it, then, when the file has one, a NUL and
// the rest of the text as it came. Lines read from it (SplitVersionLines)
// are those an older program reads; ReleaseFactsOf finds the facts.
std::u16string ReleaseSourceOfBody(std::span<const std::uint8_t> body, const AnsiDecoder& ansi);

}  // namespace core
