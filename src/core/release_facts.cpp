#include "core/release_facts.h"

#include <utility>

#include "core/number_text.h"

namespace core {

namespace {

std::optional<int> DigitsAt(std::u16string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < u'0' || text[i] > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - u'0');
    }
    return value;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysSinceEpoch(int year, int month, int day) {
    const int y = month <= 2 ? year - 1 : year;
    const int era = y / 400;  // years from 1970 on: never negative
    const int year_of_era = y - era * 400;
    const int day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return static_cast<std::int64_t>(era) * 146097 + day_of_era - 719468;
}

}  // namespace

std::optional<std::int64_t> ParseUtcInstant(std::u16string_view text) noexcept {
    // 2027-06-30T00:00:00Z
    if (text.size() != 20 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' ||
        text[16] != u':' || text[19] != u'Z') {
        return std::nullopt;
    }
    const auto year = DigitsAt(text, 0, 4);
    const auto month = DigitsAt(text, 5, 2);
    const auto day = DigitsAt(text, 8, 2);
    const auto hour = DigitsAt(text, 11, 2);
    const auto minute = DigitsAt(text, 14, 2);
    const auto second = DigitsAt(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second || *year < 1970 || *month < 1 || *month > 12 ||
        *day < 1 || *day > DaysInMonth(*year, *month) || *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    return DaysSinceEpoch(*year, *month, *day) * 86400 + *hour * 3600 + *minute * 60 + *second;
}

std::optional<ReleaseFacts> ReleaseFactsOf(std::u16string_view text) {
    const std::size_t nul = text.find(u'\0');
    if (nul == std::u16string_view::npos) {
        return std::nullopt;
    }
    ReleaseFacts facts;
    bool have_channel = false;
    bool have_size = false;
    bool have_expires = false;
    const auto once = [](bool& seen) { return !std::exchange(seen, true); };
    for (const std::u16string& line : SplitVersionLines(text.substr(nul + 1))) {
        if (line.empty()) {
            continue;
        }
        const VersionLine parsed = ParseVersionLine(line);
        if (parsed.Key.empty()) {
            return std::nullopt;  // not a control line
        }
        if (parsed.Key == u"$channel") {
            if (!once(have_channel) || parsed.Value.empty()) {
                return std::nullopt;
            }
            facts.Channel = parsed.Value;
        } else if (parsed.Key == u"$size") {
            const auto size = ParseDigitsText(parsed.Value);
            if (!once(have_size) || !size || *size == 0) {
                return std::nullopt;
            }
            facts.Size = *size;
        } else if (parsed.Key == u"$expires") {
            facts.Expires = ParseUtcInstant(parsed.Value);
            if (!once(have_expires) || !facts.Expires) {
                return std::nullopt;
            }
        }
    }
    if (!have_channel || !have_size) {
        return std::nullopt;
    }
    return facts;
}

std::u16string ReleaseSourceOfBody(std::span<const std::uint8_t> body, const AnsiDecoder& ansi) {
    const std::u16string text = DecodeVersionFile(body, ansi);
    std::u16string source = JoinLinesCrLf(SplitVersionLines(text));
    if (const std::size_t nul = text.find(u'\0'); nul != std::u16string::npos) {
        source += text.substr(nul);
    }
    return source;
}

}  // namespace core
