#include "core/update_batch.h"

#include <string>

#include "core/version_file.h"

namespace core {

namespace {
std::u16string Decimal(int value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// cmd expands %name% when it reads the line, before set /a has run, and the
// counter is undefined the first time round. Hence the leading 1: "1" and the
// count's digits form a number below "1" and the bound's two digits until the
// count reaches the bound.
static_assert(kBatchDeleteRounds >= 10 && kBatchDeleteRounds <= 99);
static_assert(kBatchAppearRounds >= 10 && kBatchAppearRounds <= 99);

std::u16string LoopTail(std::u16string_view counter, int rounds, std::u16string_view label) {
    const std::u16string limit = u"1" + Decimal(rounds);
    return u" ping -n 2 127.0.0.1 >nul & set /a " + std::u16string(counter) + u"+=1 & if 1%" +
           std::u16string(counter) + u"% lss " + limit + u" goto " + std::u16string(label);
}
}  // namespace

std::u16string UpdateBatchText(std::u16string_view exe_name) {
    const std::u16string n = u"\"" + std::u16string(exe_name) + u"\"";
    const std::u16string new_n = u"\"" + std::u16string(exe_name) + u"_\"";
    const std::u16string lines[] = {
        u"@ECHO OFF",
        u":loop",
        u"del " + n,
        u"if exist " + n + LoopTail(u"tries", kBatchDeleteRounds, u":loop"),
        u"ren " + new_n + u" " + n,
        u":loop2",
        u"if not exist " + n + LoopTail(u"waits", kBatchAppearRounds, u":loop2"),
        u"start \"\" " + n + u" /a",
        u"del clearn.bat",
    };
    return JoinLinesCrLf(lines);
}

}  // namespace core
