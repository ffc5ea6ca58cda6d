#pragma once

#include <string>
#include <string_view>

namespace core {

// The batch file that swaps in a new executable once the old one is free.
inline constexpr std::u16string_view kUpdateBatchName = u"clearn.bat";

// How long the batch waits, in rounds of about a second: for the old
// executable to be deleted (the old instance and the updater may take a while
// to end), and for the new one to appear under the old name.
inline constexpr int kBatchDeleteRounds = 60;
inline constexpr int kBatchAppearRounds = 30;

// The nine lines of the batch, each ended by CR LF, for the executable's file
// name (no folder; it runs in the program's folder). Each waiting loop pauses
// a second between rounds and gives up after its bound: a file that never
// frees leaves the old program in place and starts it again.
std::u16string UpdateBatchText(std::u16string_view exe_name);

}  // namespace core
