/*
 * Follows the offset stored at 0x3C to the PE header and returns its machine field, once both
 * signatures and the characteristics have passed.
 */
#include "core/pe_header.h"

namespace core {

namespace {
// Little-endian, so it starts from the highest byte: 64 86 gives 0x86, then 0x8664. The caller
// must have checked the range.
std::uint32_t Read(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

constexpr std::uint32_t kExecutableImage = 0x0002;
constexpr std::uint32_t kLibrary = 0x2000;
}  // namespace

std::optional<std::uint16_t> ProgramMachineOf(std::span<const std::uint8_t> head) {
    if (head.size() < 0x40 || head[0] != 'M' || head[1] != 'Z') {
        return std::nullopt;
    }
    const std::uint32_t pe = Read(head, 0x3C, 4);
    // Signature (4), machine (2), 14 bytes of the file header, characteristics (2).
    if (pe > head.size() || head.size() - pe < 24 || Read(head, pe, 4) != 0x00004550) {
        return std::nullopt;
    }
    const std::uint32_t characteristics = Read(head, pe + 22, 2);
    if (!(characteristics & kExecutableImage) || (characteristics & kLibrary)) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(Read(head, pe + 4, 2));
}

}  // namespace core
