/*
 * Builds small file heads in memory and checks that a machine type is reported for program images
 * alone. Libraries, object files, heads cut short and offsets that lead outside the head must all
 * give nullopt.
 */
#include "core/pe_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace core {
namespace {

// The first bytes of a program: DOS header pointing at a PE header at 0x80.
std::vector<std::uint8_t> Head(std::uint16_t machine, std::uint16_t characteristics, std::uint32_t pe_at = 0x80) {
    std::vector<std::uint8_t> head(0x200, 0);
    head[0] = 'M';
    head[1] = 'Z';
    for (int i = 0; i < 4; ++i) {
        // The offset is stored low byte first, whatever the host's own order: 0x80 becomes 80 00
        // 00 00.
        head[0x3C + i] = static_cast<std::uint8_t>(pe_at >> (8 * i));
    }
    // The sum is taken in 64 bits because 0xFFFFFFF0 + 24 would wrap to 8 in 32 bits and let the
    // writes below run outside the vector. For 0x1F0 the sum is 0x208, beyond 0x200, so the offset
    // stays in place but no PE header is written.
    if (std::uint64_t{pe_at} + 24 <= head.size()) {
        head[pe_at] = 'P';
        head[pe_at + 1] = 'E';
        // The machine follows the four signature bytes, and the characteristics end the 20-byte
        // file header, at 4 + 18 = 22.
        head[pe_at + 4] = static_cast<std::uint8_t>(machine);
        head[pe_at + 5] = static_cast<std::uint8_t>(machine >> 8);
        head[pe_at + 22] = static_cast<std::uint8_t>(characteristics);
        head[pe_at + 23] = static_cast<std::uint8_t>(characteristics >> 8);
    }
    return head;
}

struct HeadCase {
    const char* label;
    std::vector<std::uint8_t> head;
    std::optional<std::uint16_t> machine;
};

class ProgramHeads : public testing::TestWithParam<HeadCase> {};

TEST_P(ProgramHeads, TheMachineOfAProgramAndNothingForAnythingElse) {
    EXPECT_EQ(ProgramMachineOf(GetParam().head), GetParam().machine);
}

INSTANTIATE_TEST_SUITE_P(
    Heads, ProgramHeads,
    testing::Values(HeadCase{"program_64bit", Head(kMachineAmd64, 0x0022), kMachineAmd64},
                    HeadCase{"program_32bit", Head(kMachineI386, 0x0102), kMachineI386},
                    HeadCase{"library", Head(kMachineAmd64, 0x2022), std::nullopt},
                    HeadCase{"object_not_an_image", Head(kMachineAmd64, 0x0000), std::nullopt},
                    HeadCase{"pe_header_beyond_the_head", Head(kMachineAmd64, 0x0022, 0x1F0), std::nullopt},
                    HeadCase{"pe_offset_far_away", Head(kMachineAmd64, 0x0022, 0xFFFFFFF0u), std::nullopt},
                    HeadCase{"no_mz", std::vector<std::uint8_t>(0x200, 'x'), std::nullopt},
                    HeadCase{"too_short", std::vector<std::uint8_t>{'M', 'Z'}, std::nullopt},
                    HeadCase{"empty", std::vector<std::uint8_t>{}, std::nullopt}),
    [](const testing::TestParamInfo<HeadCase>& info) { return info.param.label; });

}  // namespace
}  // namespace core
