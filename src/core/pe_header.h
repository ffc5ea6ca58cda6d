#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace core {

// The machine field of the PE header.
inline constexpr std::uint16_t kMachineI386 = 0x014C;
inline constexpr std::uint16_t kMachineAmd64 = 0x8664;

// How many bytes from a file's start are enough to find its PE header in
// any executable we would run.
inline constexpr std::size_t kPeHeadBytes = 4096;

// The machine a Windows program was built for, read from the first bytes of
// its file; nothing when they do not begin a Windows program (an executable
// image, not a library).
std::optional<std::uint16_t> ProgramMachineOf(std::span<const std::uint8_t> head);

}  // namespace core
